// A picture button as the windows of both programs use it: a raised 3D face in the stored back
// colour, an optional glyph, and a caption whose hot letter ("&" before it) is underlined.
// Its Value is down (true) or up (false); a click by the user puts it down, the code puts it
// back up. Every change of Value is reported by Click(value); the mouse over it by MouseMove.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace ui {

class PictureButton : public QWidget {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString &caption);

    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap &picture);

    // &H00BBGGRR or a system colour &H800000nn; starts as the button face.
    long backColor() const { return backColor_; }
    void setBackColor(long vbColor);
    long foreColor() const { return foreColor_; }
    void setForeColor(long vbColor);

    bool value() const { return value_; }
    // Changing the value repaints the face and emits Click with the new value.
    void setValue(bool value);

    QSize sizeHint() const override;

signals:
    void Click(bool value);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString caption_;
    QPixmap picture_;
    long backColor_;
    long foreColor_;
    bool value_ = false;
    bool pressing_ = false;
};

} // namespace ui
