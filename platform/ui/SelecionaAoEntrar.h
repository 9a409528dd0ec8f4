// The text fields of the dialogs whose whole text is selected whenever they get the focus, by
// Tab, by a click or from the program, so that what the user types replaces it. The click that
// gives such a field the focus keeps the selection (the field's own handling of that press would
// place the caret and drop it); a click into the field that already has the focus places the
// caret as in any field.
#pragma once

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <utility>

namespace ui {

template <class Campo> class SelecionaAoEntrar : public Campo {
public:
    using Campo::Campo;

protected:
    // After the event filters: a text the window puts into the field as it gets the focus is
    // the text selected.
    void focusInEvent(QFocusEvent *e) override
    {
        Campo::focusInEvent(e);
        this->selectAll();
        cliqueAoEntrar_ = e->reason() == Qt::MouseFocusReason;
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        cliqueAoEntrar_ = false;
        Campo::focusOutEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (std::exchange(cliqueAoEntrar_, false) && e->button() == Qt::LeftButton) {
            e->accept();
            return;
        }
        Campo::mousePressEvent(e);
    }

private:
    bool cliqueAoEntrar_ = false;
};

// The one-line field of that kind.
using CampoTexto = SelecionaAoEntrar<QLineEdit>;

} // namespace ui
