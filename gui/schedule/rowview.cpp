// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/schedule/rowview.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

// The gap between a row's widgets, and under a row.
constexpr int kGap = 6;
constexpr int kRowGap = 4;

}  // namespace

// The number of columns stays fixed from here on, and setRows relies on that to give each new row
// one cell per column.
RowModel::RowModel(std::vector<RowColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

int RowModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a valid parent counts zero; only the invalid root parent holds
    // the table.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// A linear search in column order: where two columns share a name, the first one is returned.
int RowModel::columnOf(const QString& name) const
{
    for (std::size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].name == name)
            return static_cast<int>(c);
    return -1;
}

// The indexes are not checked here: a negative one would turn into a huge offset in the cast, so
// callers pass only rows and columns that exist.
const RowCell& RowModel::cell(int row, int column) const
{
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Hands out the model's own cell and signals nothing, so a change made through it reaches the view
// only after markChanged. The reference must not be kept once its row is removed.
RowCell& RowModel::look(int row, int column)
{
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void RowModel::markChanged()
{
    // Without rows the last index would be asked for row -1 and come back invalid, so an empty
    // model signals nothing.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Grows or shrinks at the end only; the rows that stay keep their cells. n equal to the present
// count does nothing, and n must not be negative.
void RowModel::setRows(int n)
{
    const int now = rowCount();
    if (n > now) {
        // The range names the new rows with both ends included: from 2 rows to 5 it is 2 to 4.
        // Each new cell starts empty, unticked, enabled and shown.
        beginInsertRows({}, now, n - 1);
        rows_.resize(static_cast<std::size_t>(n), std::vector<RowCell>(columns_.size()));
        endInsertRows();
    } else if (n < now) {
        // From 5 rows to 2 the range is again 2 to 4, now the rows that go. It has to be announced
        // before the vector changes, so that views and persistent indexes follow.
        beginRemoveRows({}, n, now - 1);
        rows_.resize(static_cast<std::size_t>(n));
        endRemoveRows();
    }
}

void RowModel::removeAt(int row)
{
    // The row must exist. The rows below move up by one, and persistent indexes, such as the one
    // an open editor holds, are moved or made invalid by this begin and end pair.
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

// Emits dataChanged but not edited, so a slot that answers a user's edit by filling cells does not
// set itself off again. The same text again signals nothing.
void RowModel::setText(int row, int column, const QString& text)
{
    RowCell& c = look(row, column);
    if (c.text == text)
        return;
    c.text = text;
    emit dataChanged(index(row, column), index(row, column));
}

void RowModel::setChecked(int row, int column, bool on)
{
    RowCell& c = look(row, column);
    if (c.checked == on)
        return;
    c.checked = on;
    emit dataChanged(index(row, column), index(row, column));
}

QVariant RowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const RowColumn& column = columns_[static_cast<std::size_t>(index.column())];
    const RowCell& c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A label's own text wins over the column's, so one column can say the same in each row or
        // something different in some.
        if (column.kind == RowColumn::Label && c.text.isEmpty())
            return column.text;
        // A tick and a button show the column's text whatever their cell's text holds; a field
        // shows what its cell holds, even when that is empty.
        return column.kind == RowColumn::Check || column.kind == RowColumn::Remove ? column.text : c.text;
    case Qt::CheckStateRole:
        if (column.kind == RowColumn::Check)
            return c.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleTextRole:
        // The name the panel gave comes first; without one, a reader gets the text the cell holds,
        // or the column's for a label with none.
        if (!c.name.isEmpty())
            return c.name;
        return column.kind == RowColumn::Label && c.text.isEmpty() ? column.text : c.text;
    case Qt::AccessibleDescriptionRole: return c.description;
    case Qt::ToolTipRole: return c.toolTip.isEmpty() ? QVariant() : QVariant(c.toolTip);
    case ShownRole: return c.shown;
    case PlaceholderRole: return c.placeholder.isEmpty() ? column.placeholder : c.placeholder;
    case KindRole: return static_cast<int>(column.kind);
    default: return {};
    }
}

// The way in for what the user does, typed or ticked. An unchanged value returns true without a
// signal, so an editor that commits text already sent key by key causes no second edited.
bool RowModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    RowCell& c = look(index.row(), index.column());
    if (role == Qt::CheckStateRole) {
        // Only a full tick counts as on; a partial state is stored as off.
        const bool on = value.toInt() == Qt::Checked;
        if (c.checked == on)
            return true;
        c.checked = on;
    } else if (role == Qt::EditRole) {
        if (c.text == value.toString())
            return true;
        c.text = value.toString();
    } else {
        return false;
    }
    // The value is stored before both signals go out, and the view hears of it before the panel
    // does, so a slot on edited already reads the new value from the model.
    emit dataChanged(index, index);
    emit edited(index.row(), index.column());
    return true;
}

Qt::ItemFlags RowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const RowCell& c = cell(index.row(), index.column());
    // Without flags a cell is neither enabled nor editable, and takesTab, which tests
    // ItemIsEnabled, makes Tab and clicks pass over it.
    if (!c.shown || !c.enabled)
        return Qt::NoItemFlags;
    switch (columns_[static_cast<std::size_t>(index.column())].kind) {
    case RowColumn::Label: return Qt::ItemIsEnabled;
    case RowColumn::Text: return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    case RowColumn::Check: return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    case RowColumn::Remove: return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    return Qt::NoItemFlags;
}

RowView::RowView(QWidget* parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    // CurrentChanged is what enter counts on: making a field the current cell is enough to open
    // its editor.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The view's own Tab handling is off because tab decides where the focus goes, including out
    // of the list at its ends.
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFocusPolicy(Qt::StrongFocus);
    // widgetWidth and fieldHeight cast the item delegate to RowDelegate unchecked, so no other
    // kind of delegate may be set on this view.
    setItemDelegate(new RowDelegate(this));
    // As the panel's own background, not a list's.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Needs the delegate from the constructor, since the row height is measured on its line edit. The
// view's height is not set here: fit does that, once the rows are in.
void RowView::setRowModel(RowModel* model, int visibleRows)
{
    model_ = model;
    visible_ = visibleRows;
    setModel(model);
    rowHeight_ = fieldHeight() + kRowGap;
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    verticalHeader()->setMinimumSectionSize(rowHeight_);
    for (int c = 0; c < model->columnCount(); ++c) {
        // The section is the widget's width plus the gap, which body takes off again: a column 80
        // wide gets a section of 86 and its widget is drawn 80 wide.
        setColumnWidth(c, model->column(c).width + kGap);
        if (model->column(c).stretch)
            horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    }
}

int RowView::widgetWidth(RowColumn::Kind kind, const QString& text) const
{
    return static_cast<const RowDelegate*>(itemDelegate())->look(kind, text)->sizeHint().width();
}

int RowView::fieldHeight() const
{
    return static_cast<const RowDelegate*>(itemDelegate())->look(RowColumn::Text, {})->sizeHint().height();
}

// Each column brings its gap, the last one too: widths of 80 and 50 make 86 + 56 = 142. The scroll
// bar's room is not in it; setRowWidth adds that.
int RowView::rowWidth(const RowModel& model)
{
    int width = 0;
    for (const RowColumn& c : model.columns())
        width += c.width + kGap;
    return width;
}

void RowView::setRowWidth(int width)
{
    // Room for the scroll bar is kept even while the rows fit without one, so its appearing takes
    // nothing from the columns.
    setMinimumWidth(width + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// Puts the view between the two in the focus chain. Both pointers are also kept as the places
// where outside starts looking, and the view does not own them.
void RowView::setNeighbours(QWidget* before, QWidget* after)
{
    before_ = before;
    after_ = after;
    QWidget::setTabOrder(before, this);
    QWidget::setTabOrder(this, after);
}

QSize RowView::sizeHint() const
{
    // The height is the one fit last fixed, so a layout asking for it does not go through the
    // rows.
    return {minimumWidth(), height()};
}

QSize RowView::minimumSizeHint() const
{
    return {minimumWidth(), 0};
}

void RowView::fit()
{
    // Before a model is set this counts no rows and the height becomes 0. With rows 28 high and 5
    // visible, 2 rows give 56 and 12 rows give 140.
    const int shown = std::min(model_ ? model_->rowCount() : 0, visible_);
    setFixedHeight(shown * rowHeight_);
    for (QLayout* l : relayout_)
        l->invalidate();
}

bool RowView::takesTab(const QModelIndex& index) const
{
    if (!index.isValid())
        return false;
    const auto kind = static_cast<RowColumn::Kind>(index.data(RowModel::KindRole).toInt());
    // A label is enabled but takes no input, so it is left out by its kind; hidden or disabled
    // cells drop out by their empty flags.
    return kind != RowColumn::Label && !isColumnHidden(index.column()) && (model_->flags(index) & Qt::ItemIsEnabled);
}

QModelIndex RowView::step(const QModelIndex& from, bool forward) const
{
    const int columns = model_->columnCount();
    // Cells are numbered row by row: with 4 columns, row 2 column 3 is 11, and one step forward is
    // 12, which divides back into row 3 column 0.
    const int cells = model_->rowCount() * columns;
    // From outside: before the first cell, or after the last.
    int at = from.isValid() ? from.row() * columns + from.column() : (forward ? -1 : cells);
    for (at += forward ? 1 : -1; at >= 0 && at < cells; at += forward ? 1 : -1) {
        const QModelIndex i = model_->index(at / columns, at % columns);
        if (takesTab(i))
            return i;
    }
    return {};
}

QWidget* RowView::outside(bool forward) const
{
    // The neighbour itself is tried first, then the chain beyond it. Coming round to the view ends
    // the search, so nullptr means nothing else takes Tab. The view's own children, such as an
    // open editor, are passed over by isAncestorOf.
    QWidget* w = forward ? after_ : before_;
    // As Qt's own Tab passes over what does not take it.
    for (; w && w != this; w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
        if (w->window() == window() && !isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(window()) &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    return nullptr;
}

// Setting the index that is already current changes nothing and so opens no editor; that case is
// handled on its own, and only while no editor is open.
void RowView::enter(const QModelIndex& index)
{
    scrollTo(index);
    if (index != currentIndex())
        setCurrentIndex(index);  // which opens a field's editor
    else if (!editor_ && (model_->flags(index) & Qt::ItemIsEditable))
        edit(index);
}

void RowView::tab(bool forward)
{
    // With no current cell the index is invalid, and step then starts at the first cell going
    // forward or at the last going back.
    const QModelIndex next = step(currentIndex(), forward);
    if (next.isValid()) {
        enter(next);
        if (!editor_)
            setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    if (QWidget* w = outside(forward))
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void RowView::focusCell(int row, int column)
{
    const QModelIndex i = model_->index(row, column);
    if (!i.isValid())
        return;
    // The reason matters: with a Tab reason focusInEvent would go to the first or last cell
    // instead of the one asked for.
    setFocus(Qt::OtherFocusReason);
    enter(i);
    // Only a field has an editor to select in; on a tick or a button the focus stays with the
    // view.
    if (editor_)
        editor_->selectAll();
}

void RowView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Tab into the list goes on to its first cell (Shift+Tab to its last).
    const Qt::FocusReason reason = event->reason();
    // A click or a focus set by code keeps the current cell; only Tab and Shift+Tab start over
    // from the list's end they come in by.
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return;
    const bool forward = reason == Qt::TabFocusReason;
    // The answer is also invalid when there are rows but none of their cells takes Tab, and the
    // focus then passes on just as for no rows.
    const QModelIndex first = step({}, forward);
    if (!first.isValid()) {
        // An empty list: on past it.
        if (QWidget* w = outside(forward))
            w->setFocus(event->reason());
        return;
    }
    enter(first);
}

bool RowView::focusNextPrevChild(bool next)
{
    // Tab walks the cells, not the view's own way.
    tab(next);
    // Reported as handled even when nothing was found to move to; the focus then stays where it
    // is.
    return true;
}

void RowView::press(const QModelIndex& index)
{
    // Key and click both end here, so a label or a disabled or hidden cell is turned away for
    // both. A tick goes through setData and so emits edited; a button only emits removeRequested,
    // and the view itself removes no row.
    if (!takesTab(index))
        return;
    const auto kind = static_cast<RowColumn::Kind>(index.data(RowModel::KindRole).toInt());
    if (kind == RowColumn::Check)
        model_->setData(index, model_->cell(index.row(), index.column()).checked ? Qt::Unchecked : Qt::Checked,
                        Qt::CheckStateRole);
    else if (kind == RowColumn::Remove)
        emit removeRequested(index.row());
}

void RowView::keyPressEvent(QKeyEvent* event)
{
    // Shift is not counted here, as Shift+Tab has to pass; with Ctrl or Alt held, Tab is not taken
    // by the walk.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (event->key() == Qt::Key_Tab && plain && !(event->modifiers() & Qt::ShiftModifier)) {
        tab(true);
        return;
    }
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held; the forward case has
    // already returned above, so both mean back.
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && plain)) {
        tab(false);
        return;
    }
    const QModelIndex i = currentIndex();
    // Without a current cell the kind falls back to Label, which none of the keys below act on.
    const auto kind = i.isValid() ? static_cast<RowColumn::Kind>(i.data(RowModel::KindRole).toInt()) : RowColumn::Label;
    if (event->key() == Qt::Key_Space && plain && (kind == RowColumn::Check || kind == RowColumn::Remove)) {
        press(i);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && kind == RowColumn::Remove) {
        press(i);
        return;
    }
    // Escape and the window's own keys are the window's.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

RowDelegate::~RowDelegate()
{
    // The three widgets were made without a parent, so nothing else deletes them.
    delete editLook_;
    delete checkLook_;
    delete buttonLook_;
}

RowDelegate::RowDelegate(RowView* view)
    : QStyledItemDelegate(view), view_(view), editLook_(new QLineEdit), checkLook_(new QCheckBox),
      buttonLook_(new QToolButton)
{
    // Never shown, and no part of the window a screen reader walks: the
    // style (and the program's style sheet) draws a cell as it draws these.
    for (QWidget* w :
         {static_cast<QWidget*>(editLook_), static_cast<QWidget*>(checkLook_), static_cast<QWidget*>(buttonLook_)}) {
        w->hide();
        w->setFocusPolicy(Qt::NoFocus);
        w->setAttribute(Qt::WA_DontShowOnScreen);
    }
}

// Painting, the editor's geometry and the click test all use this rectangle, so they agree on
// where the widget is: a cell of 86 by 28 leaves 80 by 24.
QRect RowDelegate::body(const QRect& cell)
{
    return cell.adjusted(0, 0, -kGap, -kRowGap);
}

QWidget* RowDelegate::look(RowColumn::Kind kind, const QString& text) const
{
    QWidget* w = kind == RowColumn::Check    ? static_cast<QWidget*>(checkLook_)
                 : kind == RowColumn::Remove ? static_cast<QWidget*>(buttonLook_)
                                             : static_cast<QWidget*>(editLook_);
    // Having no parent, the widget does not inherit the view's font. It is one shared widget for
    // each look, so the text set here lasts only until the next call.
    w->setFont(view_->font());
    if (kind == RowColumn::Check)
        checkLook_->setText(text);
    else if (kind == RowColumn::Remove)
        buttonLook_->setText(text);
    // A widget that has never been shown may not be polished yet, and its size hint would then
    // miss what the style sheet adds.
    w->ensurePolished();
    return w;
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const RowModel*>(index.model());
    // A cell that is not shown stays blank but keeps its place, so the columns still line up.
    if (!index.data(RowModel::ShownRole).toBool())
        return;
    const RowColumn& column = model->columns()[static_cast<std::size_t>(index.column())];
    const RowCell& cell = model->cell(index.row(), index.column());
    const QRect rect = body(option.rect);
    const bool enabled = cell.enabled && (option.state & QStyle::State_Enabled);
    // While an editor has the keyboard the view does not, and no cell is drawn with the focus.
    const bool focused = (option.state & QStyle::State_HasFocus) && view_->hasFocus();
    // A tick's or a button's state, as its widget's would be.
    const auto stateOf = [&](QStyle::State state) {
        if (enabled)
            state |= QStyle::State_Enabled;
        if (focused)
            state |= QStyle::State_HasFocus;
        if (option.state & QStyle::State_MouseOver)
            state |= QStyle::State_MouseOver;
        return state;
    };
    // An option as the template widget gives it, in this cell and its state.
    const auto dress = [&](QStyleOption& o, QWidget* w) {
        w->ensurePolished();
        // initFrom also fills in the rectangle, palette and state of the hidden widget, so the
        // cell's own have to be set after it.
        o.initFrom(w);
        o.rect = rect;
        o.palette = w->palette();
        o.palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
    };
    switch (column.kind) {
    case RowColumn::Label: {
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QPalette palette = option.palette;
        palette.setCurrentColorGroup(enabled ? QPalette::Active : QPalette::Disabled);
        // A label longer than its room ends in "…" (its tool tip says it whole).
        const QString text =
            option.fontMetrics.elidedText(cell.text.isEmpty() ? column.text : cell.text, Qt::ElideRight, rect.width());
        style->drawItemText(painter, rect, static_cast<int>(column.align), palette, enabled, text,
                            QPalette::WindowText);
        break;
    }
    case RowColumn::Text: {
        QWidget* widget = editLook_;
        QStyle* style = widget->style();
        QStyleOptionFrame frame;
        dress(frame, widget);
        // Assigned, not added to, so the state initFrom took from the hidden line edit is dropped.
        frame.state = QStyle::State_Sunken;
        if (enabled)
            frame.state |= QStyle::State_Enabled;
        frame.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, widget);
        frame.midLineWidth = 0;
        style->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, painter, widget);
        // As a line edit places its text: inside its frame, two pixels in.
        const QRect inner = style->subElementRect(QStyle::SE_LineEditContents, &frame, widget).adjusted(2, 0, 0, 0);
        const QString placeholder = index.data(RowModel::PlaceholderRole).toString();
        // The pen set below would otherwise carry over to the cells painted next.
        painter->save();
        if (cell.text.isEmpty() && !placeholder.isEmpty()) {
            painter->setPen(frame.palette.color(QPalette::PlaceholderText));
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(placeholder, Qt::ElideRight, inner.width()));
        } else {
            painter->setPen(frame.palette.color(QPalette::Text));
            // Typed text gets no ellipsis, unlike a placeholder; what does not fit is cut at the
            // edge.
            painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, cell.text);
        }
        painter->restore();
        break;
    }
    case RowColumn::Check: {
        QWidget* widget = checkLook_;
        QStyleOptionButton box;
        dress(box, widget);
        box.text = column.text;
        box.state = stateOf(cell.checked ? QStyle::State_On : QStyle::State_Off);
        widget->style()->drawControl(QStyle::CE_CheckBox, &box, painter, widget);
        break;
    }
    case RowColumn::Remove: {
        QWidget* widget = buttonLook_;
        QStyleOptionToolButton button;
        dress(button, widget);
        button.text = column.text;
        button.subControls = QStyle::SC_ToolButton;
        button.toolButtonStyle = Qt::ToolButtonTextOnly;
        button.state = stateOf(QStyle::State_Raised);
        widget->style()->drawComplexControl(QStyle::CC_ToolButton, &button, painter, widget);
        break;
    }
    }
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = static_cast<const RowModel*>(index.model());
    // The same sizes setRowModel gives the sections; the two have to change together.
    return {model->columns()[static_cast<std::size_t>(index.column())].width + kGap, view_->rowHeight_};
}

QWidget* RowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = static_cast<const RowModel*>(index.model());
    const RowColumn& column = model->columns()[static_cast<std::size_t>(index.column())];
    // No editor is opened for the other kinds.
    if (column.kind != RowColumn::Text)
        return nullptr;
    const RowCell& cell = model->cell(index.row(), index.column());
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(column.name);
    edit->setAccessibleName(cell.name);
    edit->setAccessibleDescription(cell.description);
    edit->setToolTip(cell.toolTip);
    edit->setPlaceholderText(index.data(RowModel::PlaceholderRole).toString());
    edit->setText(cell.text);
    // Each key goes to the model as typed: the panel follows the row live.
    const QPersistentModelIndex at(index);
    // textEdited fires for the user's typing but not for setText, so text the panel puts in
    // through setEditorData is not sent back as an edit. The persistent index follows its row when
    // rows above are removed, and turns invalid when its own row goes.
    connect(edit, &QLineEdit::textEdited, this, [at, edit] {
        if (at.isValid())
            const_cast<QAbstractItemModel*>(at.model())->setData(at, edit->text(), Qt::EditRole);
    });
    view_->editor_ = edit;
    return edit;
}

void RowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = static_cast<QLineEdit*>(editor);
    const auto* model = static_cast<const RowModel*>(index.model());
    const RowCell& cell = model->cell(index.row(), index.column());
    // Set where the panel changed it, not where the user just typed it: the
    // cursor stays where it was.
    if (edit->text() != cell.text)
        edit->setText(cell.text);
    // The panel may change these while the editor is open, so they are copied again on each
    // refresh, not only when the editor is made.
    edit->setAccessibleName(cell.name);
    edit->setAccessibleDescription(cell.description);
    edit->setToolTip(cell.toolTip);
    edit->setPlaceholderText(index.data(RowModel::PlaceholderRole).toString());
    edit->setEnabled(cell.enabled);
}

void RowDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Usually the model already has this text from the typing, and setData then returns without a
    // signal.
    model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
}

void RowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(body(option.rect));
}

void RowDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Cleared only if it is still this editor, so that one opened since is not forgotten, and
    // cleared before left goes out, so a slot on it finds no editor open here.
    if (view_->editor_ == editor)
        view_->editor_ = nullptr;
    // When the row was removed under the editor there is no cell left to name, and left is not
    // emitted.
    if (index.isValid())
        emit view_->left(index.row(), index.column());
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool RowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A release over the gap beside or under the widget does nothing, as the gap is not part of
    // what is drawn.
    if (mouse->button() != Qt::LeftButton || !body(option.rect).contains(mouse->position().toPoint()))
        return false;
    if (!view_->takesTab(index))
        return false;
    // A field clicked whose editor was closed opens it again.
    if (static_cast<RowColumn::Kind>(index.data(RowModel::KindRole).toInt()) == RowColumn::Text) {
        // With an editor open, or when the click was not on the current cell, the release is left
        // to the view.
        if (view_->editor_ || view_->currentIndex() != index)
            return false;
        view_->edit(index);
        return true;
    }
    view_->press(index);
    return true;
}

bool RowDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if ((key->key() == Qt::Key_Tab && plain) || key->key() == Qt::Key_Backtab) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // The text is committed before the move, since going to another cell can close this
            // editor.
            emit commitData(edit);
            view_->tab(forward);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Committed first, so whoever answers applyRequested reads the text just typed.
            // Returning true keeps the key from the base class, which would close the editor on
            // Enter.
            emit commitData(edit);
            emit view_->applyRequested();
            return true;
        }
        // Escape is the window's: the text typed stays, as in any field.
        if (key->key() == Qt::Key_Escape)
            return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
