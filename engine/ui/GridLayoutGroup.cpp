/*
 * Lays children out in equal cells. Counts settles the columns and rows for a number of children,
 * and ApplyLayout and RequiredSize both build on it, so the measured size follows the same grid as
 * the placement. In Flexible mode the columns come from the element's present width, so the size
 * must be set before either is called.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine
{

void GridLayoutGroup::Counts(int n, int& columns, int& rows) const
{
    const int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount)
    {
        columns = count;
        // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. No children
        // still count as one row.
        rows = std::max(1, (n + columns - 1) / columns);
        return;
    }
    if (constraint == GridConstraint::FixedRowCount)
    {
        rows = count;
        columns = std::max(1, (n + rows - 1) / rows);
        return;
    }
    const RectTransform* self = GetComponent<RectTransform>();
    const float width = self ? self->Size().x - padding.left - padding.right : 0.0f;
    const float step = cellSize.x + spacing.x;
    // A row of k cells has k - 1 gaps, so adding one gap to the width allows a plain division:
    // width 320, cell 100 and spacing 10 give 330 / 110 = 3. The small term keeps an exact fit
    // from being rounded down a column.
    columns = step > 0.0f ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / step))) : 1;
    rows = std::max(1, (n + columns - 1) / columns);
}

int GridLayoutGroup::ColumnCount() const
{
    int c = 1, r = 1;
    Counts(static_cast<int>(LaidOutChildren().size()), c, r);
    return c;
}

int GridLayoutGroup::RowCount() const
{
    int c = 1, r = 1;
    Counts(static_cast<int>(LaidOutChildren().size()), c, r);
    return r;
}

void GridLayoutGroup::ApplyLayout()
{
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self)
        return;
    const std::vector<RectTransform*> children = LaidOutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    int columns = 1, rows = 1;
    Counts(n, columns, rows);
    const Vec2 box = self->Size();
    const Vec2 inner{box.x - padding.left - padding.right, box.y - padding.top - padding.bottom};
    // With fewer children than columns the block shrinks to the children, so two icons in a
    // four-column grid are aligned as a pair.
    const int usedColumns = std::min(columns, startAxis == GridAxis::Horizontal ? n : columns);
    const int usedRows = std::min(rows, startAxis == GridAxis::Vertical ? n : rows);
    const Vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                     usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    const Vec2 align = AnchorFraction(childAlignment);
    // Leftover space is shared out by the alignment fraction: 40 spare units at 0.5 start the
    // block 20 after the padding.
    const float startX = padding.left + (inner.x - block.x) * align.x;
    const float startY = padding.top + (inner.y - block.y) * align.y;
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i)
    {
        // Index 5 with 3 columns lands in column 2, row 1; filling down 3 rows instead, it lands
        // in column 1, row 2.
        int col = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
        // Mirroring happens inside the used block, so the start corner changes the order of cells
        // but not where the block sits.
        if (fromRight)
            col = usedColumns - 1 - col;
        if (fromBottom)
            row = usedRows - 1 - row;
        Place(*children[static_cast<std::size_t>(i)], startX + col * (cellSize.x + spacing.x),
              startY + row * (cellSize.y + spacing.y), cellSize);
    }
}

Vec2 GridLayoutGroup::RequiredSize() const
{
    int columns = 1, rows = 1;
    const int n = static_cast<int>(LaidOutChildren().size());
    Counts(n, columns, rows);
    // Counts never returns fewer than one row, so an empty group is set to zero height here and
    // keeps just its padding.
    if (n == 0)
        rows = 0;
    const float w = columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    const float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

} // namespace engine
