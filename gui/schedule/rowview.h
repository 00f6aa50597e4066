// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A growing list of rows in the 方案 panel (the prepayments, the rate
// changes), drawn by a view over a model of their cells: each row a line of
// fields, labels, ticks and a 删除 button, painted, with an editor only in
// the cell being typed in. A widget for every field of every row made a 方案
// of 500 rows take seconds to open; painted, its rows cost nothing until
// seen.
//
// The list shows a few rows and scrolls past them, so the window fits a
// small screen whatever their number; it is as wide as its widest row from
// the start. Tab walks the cells that take it, row by row, from the control
// before the list to the one after it; Space ticks a tick and presses
// 删除; every cell has the name and description a screen reader reads.

#include <vector>

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class QCheckBox;
class QLineEdit;
class QToolButton;

// What a column of a list holds, the same in every row.
struct RowColumn {
    enum Kind { Label, Text, Check, Remove };
    Kind kind = Label;
    QString name;  // a field's editor is named so (a column's key)
    QString text;  // a label's (when its cells have none), a tick's or a button's
    int width = 0;  // its widget's, in pixels (the view adds the gap after it)
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QString placeholder;  // a field's, when its cell has none
    bool stretch = false;  // takes the width the row leaves
};

// One cell as the panel states it; the model keeps what was typed and
// ticked, the panel the rest (names, what is enabled, what a label says).
struct RowCell {
    QString text;
    bool checked = false;
    bool enabled = true;
    bool shown = true;
    QString name;  // a screen reader's
    QString description;
    QString toolTip;
    QString placeholder;
    QString suggested;  // the text the panel last suggested for it
};

class RowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles the view draws by, past Qt's own.
    enum Role { ShownRole = Qt::UserRole, PlaceholderRole, KindRole };

    RowModel(std::vector<RowColumn> columns, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const std::vector<RowColumn>& columns() const { return columns_; }
    RowColumn& column(int c) { return columns_[static_cast<std::size_t>(c)]; }
    // The column named so; -1 where none is.
    int columnOf(const QString& name) const;
    // Rows are added at the end, removed anywhere.
    void setRows(int n);
    void removeAt(int row);
    const RowCell& cell(int row, int column) const;
    // The panel's changes: each cell's look changed in place, told to the
    // view once for all (markChanged) rather than cell by cell.
    RowCell& look(int row, int column);
    void markChanged();
    // The typed text or tick, as the panel fills it (not a user's edit).
    void setText(int row, int column, const QString& text);
    void setChecked(int row, int column, bool on);

signals:
    // A user typed in a cell or ticked it.
    void edited(int row, int column);

private:
    std::vector<RowColumn> columns_;
    std::vector<std::vector<RowCell>> rows_;
};

class RowView : public QTableView {
    Q_OBJECT
public:
    explicit RowView(QWidget* parent = nullptr);

    void setRowModel(RowModel* model, int visibleRows);
    RowModel* rowModel() const { return model_; }
    // The width a tick or a button with text takes, drawn as the view draws
    // them; a field's height.
    int widgetWidth(RowColumn::Kind kind, const QString& text) const;
    int fieldHeight() const;
    // The width of a row of model's columns, the gaps between them included.
    static int rowWidth(const RowModel& model);
    // The list keeps this width even when empty.
    void setRowWidth(int width);
    // The controls Tab comes from before the list and goes on to after it.
    void setNeighbours(QWidget* before, QWidget* after);
    // The layouts that hold the list, told when its height changes.
    void setRelayout(QList<QLayout*> layouts) { relayout_ = std::move(layouts); }
    // Fits the list's height to its rows (up to the rows shown at once).
    void fit();
    // Puts the focus in a cell, its text selected; scrolls it into view.
    void focusCell(int row, int column);
    // The editor open in a cell, if any.
    QLineEdit* editor() const { return editor_; }
    // The next cell Tab (or Shift+Tab) reaches; invalid past the list's end.
    QModelIndex step(const QModelIndex& from, bool forward) const;
    // Tab from the current cell: to the next cell, or out of the list.
    void tab(bool forward);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Enter in a cell.
    void applyRequested();
    // 删除 pressed in a row.
    void removeRequested(int row);
    // A cell's editor was left: its text as the user left it.
    void left(int row, int column);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class RowDelegate;
    bool takesTab(const QModelIndex& index) const;
    // Makes index the current cell, its editor open where it is a field.
    void enter(const QModelIndex& index);
    // The next control outside the list that takes Tab.
    QWidget* outside(bool forward) const;
    // A tick toggled or 删除 pressed, by key or click.
    void press(const QModelIndex& index);

    RowModel* model_ = nullptr;
    int visible_ = 1;
    int rowHeight_ = 0;  // a field's and the gap under it
    QWidget* before_ = nullptr;
    QWidget* after_ = nullptr;
    QList<QLayout*> relayout_;
    QPointer<QLineEdit> editor_;
};

// Paints a row's cells as the widgets they stand for, and edits a field in
// a line edit of its own.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RowDelegate(RowView* view);
    ~RowDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The part of a cell its widget takes: the gap after it and under it left.
    static QRect body(const QRect& cell);
    // The widget a cell of kind is drawn as, showing text, in the view's font.
    QWidget* look(RowColumn::Kind kind, const QString& text) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RowView* view_;
    QLineEdit* editLook_;
    QCheckBox* checkLook_;
    QToolButton* buttonLook_;
};
