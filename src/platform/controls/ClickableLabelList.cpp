/*
 * Keeps no state beside the labels: setState() writes a text colour into the palette and state()
 * finds the state by comparing that colour with colour(). hover() and click() are transitions
 * built on this pair. deselectOthers() prepares the colours that the following click() steps from.
 */
#include "platform/controls/ClickableLabelList.h"

#include "platform/controls/PlatformMapping.h"

#include <QLabel>
#include <QPalette>
#include <stdexcept>
#include <string>

QColor ClickableLabelList::colour(State state) {
    switch (state) {
    case State::Lit:
        return QColor(0, 255, 0);
    case State::Marked:
        return QColor(0, 128, 0);
    case State::MarkedLit:
        return QColor(255, 255, 0);
    case State::Plain:
    case State::Other:
        break;
    }
    // Plain and Other share this colour, so a label set to Other reads back as Plain.
    return systemColour12();
}

QLabel *ClickableLabelList::label(int index) const {
    if (!contains(index))
        throw std::out_of_range("no list label " + std::to_string(index));
    return labels[size_t(index)];
}

ClickableLabelList::State ClickableLabelList::state(int index) const {
    const QColor shown = label(index)->palette().color(QPalette::WindowText);
    // Plain is compared first and wins if the system colour equals one of the fixed ones.
    for (State s : {State::Plain, State::Lit, State::Marked, State::MarkedLit})
        if (shown == colour(s))
            return s;
    return State::Other;
}

void ClickableLabelList::setState(int index, State state) {
    QLabel *l = label(index);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour(state));
    l->setPalette(palette);
}

void ClickableLabelList::hover(int from, int to) {
    if (from != to && contains(from)) {
        const State was = state(from);
        if (was == State::Lit)
            setState(from, State::Plain);
        else if (was == State::MarkedLit)
            setState(from, State::Marked);
    }
    // Unlike `from`, `to` must lie in the list: state() throws otherwise, after `from` has already
    // lost its light.
    const State now = state(to);
    if (now == State::Plain)
        setState(to, State::Lit);
    else if (now == State::Marked)
        setState(to, State::MarkedLit);
}

void ClickableLabelList::click(int index) {
    switch (state(index)) {
    case State::Marked:
    case State::Plain:
        setState(index, State::Lit);
        break;
    case State::Lit:
        setState(index, State::MarkedLit);
        break;
    case State::MarkedLit:
        setState(index, State::Lit);
        break;
    case State::Other:
        break;
    }
}

void ClickableLabelList::deselectOthers(int chosen, int first, int last) {
    // The click that follows turns Lit back into MarkedLit, so a chosen label clicked again stays
    // marked.
    if (state(chosen) == State::MarkedLit) {
        setState(chosen, State::Lit);
        return;
    }
    for (int i = first; i <= last; ++i)
        if (i != chosen)
            setState(i, State::Plain);
}
