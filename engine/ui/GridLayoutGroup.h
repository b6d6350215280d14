#pragma once
// Places children in cells of one size, row by row (avatar pickers, friend grids, lair icons).
#include "engine/ui/LayoutGroup.h"

namespace engine
{

enum class GridCorner
{
    UpperLeft,
    UpperRight,
    LowerLeft,
    LowerRight
};

enum class GridAxis
{
    Horizontal, // fill a row, then the next
    Vertical    // fill a column, then the next
};

enum class GridConstraint
{
    Flexible, // as many columns as fit the width
    FixedColumnCount,
    FixedRowCount
};

class GridLayoutGroup final : public LayoutGroup
{
public:
    void ApplyLayout() override;
    Vec2 RequiredSize() const override;

    // Columns and rows used for the current children.
    int ColumnCount() const;
    int RowCount() const;

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2; // at least 1

private:
    void Counts(int childCount, int& columns, int& rows) const;
};

} // namespace engine
