// A control array: controls addressed by the indexes the windows give them (SSRib(1..4),
// SSRibPro(0..8)), so that code reads as the window's own numbering.
#pragma once

#include <QtGlobal>
#include <vector>

namespace ui {

template <class Control>
class ControlArray {
public:
    explicit ControlArray(int firstIndex = 1) : first_(firstIndex) {}

    // Appends a control; it takes the next index.
    int add(Control *control)
    {
        items_.push_back(control);
        return last();
    }

    Control *operator[](int index) const
    {
        Q_ASSERT(contains(index));
        return items_[std::size_t(index - first_)];
    }
    bool contains(int index) const { return index >= first_ && index <= last(); }
    int first() const { return first_; }
    int last() const { return first_ + int(items_.size()) - 1; }
    int size() const { return int(items_.size()); }

    // The index of a control of the array, or first() - 1 when it is not one.
    int indexOf(const Control *control) const
    {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == control)
                return first_ + int(i);
        return first_ - 1;
    }

private:
    int first_;
    std::vector<Control *> items_;
};

} // namespace ui
