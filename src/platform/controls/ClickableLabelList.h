#pragma once
#include <QColor>
#include <span>

class QLabel;

// Labels used as a list that is chosen from by clicking: the label under the
// mouse is lit, the chosen one marked. A label's state is its text colour and
// nothing else, so colouring a label sets its state. The window owns the
// labels and keeps which one is lit; the list only colours them.
class ClickableLabelList {
public:
    enum class State { Plain, Lit, Marked, MarkedLit, Other };

    explicit ClickableLabelList(std::span<QLabel *const> labels) : labels(labels) {}

    static QColor colour(State state);
    bool contains(int index) const { return index >= 0 && index < int(labels.size()); }
    State state(int index) const;
    void setState(int index, State state);

    // The mouse came over `to` from `from` (the label lit until now, which
    // may lie outside the list): `from` loses its light, keeping its mark.
    void hover(int from, int to);
    // The colour step of a click: lit becomes marked and lit, marked and lit
    // becomes lit, plain or marked becomes lit.
    void click(int index);
    // Before a click on `chosen` among first..last: a marked and lit `chosen`
    // is only lit again, otherwise every other label there becomes plain.
    void deselectOthers(int chosen, int first, int last);

private:
    QLabel *label(int index) const;

    std::span<QLabel *const> labels;
};
