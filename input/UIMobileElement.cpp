/*
 * Switches one UI element between a landscape and a portrait set of values. ChangeElement calls
 * the Change methods whose flags are on; these read the orientation themselves, choose a value
 * with Pick and write it to the element, or do nothing if the orientation is unknown, a needed
 * component is absent or a list has the wrong length. The builder methods at the end store both
 * sets and raise the flags. GetLandscapeValues reads numbers off the live element into H_ members,
 * so it has to run before a portrait variant is applied, or portrait numbers would be stored as
 * landscape.
 */
#include "input/UIMobileElement.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/AxisLayoutGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <utility>

namespace game
{
namespace
{

constexpr const char* VERTICAL = "Vertical";
constexpr const char* HORIZONTAL = "Horizontal";
constexpr const char* GRID = "Grid";
constexpr int FIXED_COLUMNS = 1;
constexpr int FIXED_ROWS = 2;
constexpr int LAST_CORNER = 3;
constexpr int LAST_ALIGNMENT = 8;

bool Axis(const std::string& type)
{
    return type == VERTICAL || type == HORIZONTAL;
}

// Any orientation but PORTRAIT picks landscape, even 0, so callers must rule out 0 before applying
// the result. The returned reference is to an argument: keep it only for members, as a temporary
// would be gone after the statement.
template <class T> const T& Pick(int orientation, const T& landscape, const T& portrait)
{
    return orientation == UIMobileElement::PORTRAIT ? portrait : landscape;
}

// Reads four entries unchecked; callers test size() == 4 first.
engine::RectOffset ToOffset(const std::vector<int>& p)
{
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), static_cast<float>(p[3])};
}

// The casts drop fractions: a padding of 7.9 is stored as 7.
std::vector<int> FromOffset(const engine::RectOffset& o)
{
    return {static_cast<int>(o.left), static_cast<int>(o.right), static_cast<int>(o.top), static_cast<int>(o.bottom)};
}

} // namespace

int UIMobileElement::Orientation() const
{
    const int orient = GameConfigurationManager::Of(Instance()).screenOrient;
    // A value such as 2 becomes 0, which the Change methods take as "change nothing".
    return orient == PORTRAIT || orient == LANDSCAPE ? orient : 0;
}

// isAlignmentDifferent and the finer layout flags are not tested here; they count only once isText
// or isLayout lets ChangeText or ChangeLayout run.
void UIMobileElement::ChangeElement()
{
    if (isPositionDifferent)
        ChangePosition();
    if (isRotationDifferent)
        ChangeRotation();
    if (isScaleDifferent)
        ChangeScale();
    if (isSizeDifferent)
        ChangeSize();
    if (isImage)
        ChangeImage();
    if (isText)
        ChangeText();
    if (isLayout)
        ChangeLayout();
}

void UIMobileElement::ChangePosition()
{
    const int o = Orientation();
    if (!o)
        return;
    const std::vector<float>& p = Pick(o, H_Pos, V_Pos);
    if (p.size() != 2)
        return;
    const engine::Vec2 target{p[0], p[1]};
    if (auto* rect = GetComponent<engine::RectTransform>())
    {
        // A UI box keeps its place through its anchors: move those by what the place must move.
        rect->Sync();
        // The target is a local position, so only the difference is added: with anchored x 10,
        // local x 110 and target x 150, anchored x becomes 50. The Sync before makes the local
        // position current for this sum; the one after carries the result to the transform.
        rect->anchoredPosition = rect->anchoredPosition + (target - GetTransform().LocalPosition());
        rect->Sync();
    }
    else
        GetTransform().SetLocalPosition(target);
    GetTransform().SetLocalZ(0.0f);
}

void UIMobileElement::ChangeRotation()
{
    const int o = Orientation();
    const std::vector<float>& r = Pick(o, H_Rot, V_Rot);
    if (!o || r.size() != 3)
        return;
    // The first two entries are not used, though the size test still requires them.
    GetTransform().SetRotation(r[2]);
}

void UIMobileElement::ChangeScale()
{
    const int o = Orientation();
    const std::vector<float>& s = Pick(o, H_Scale, V_Scale);
    if (!o || s.size() != 3)
        return;
    GetTransform().SetLocalScale({s[0], s[1]});
}

void UIMobileElement::ChangeSize()
{
    const int o = Orientation();
    const std::vector<float>& d = Pick(o, H_DeltaSize, V_DeltaSize);
    auto* rect = GetComponent<engine::RectTransform>();
    if (!o || d.size() != 2 || !rect)
        return;
    rect->sizeDelta = {d[0], d[1]};
}

void UIMobileElement::ChangeImage()
{
    const int o = Orientation();
    auto* image = GetComponent<engine::Image>();
    if (!o || !image)
        return;
    image->sprite = Pick(o, horizontalImg, verticalImg);
}

void UIMobileElement::ChangeText()
{
    const int o = Orientation();
    auto* text = GetComponent<engine::Text>();
    if (!o || !text)
        return;
    text->fontSize = static_cast<float>(Pick(o, H_TextSize, V_TextSize));
    // An alignment of 7, for instance, leaves the text as it is: after an orientation that set 3,
    // it stays at 3.
    const int alignment = Pick(o, H_Alignment, V_Alignment);
    // Only the middle row (left, centre, right) is switched.
    if (isAlignmentDifferent && alignment >= 3 && alignment <= 5)
        text->alignment = static_cast<engine::TextAnchor>(alignment);
}

void UIMobileElement::ChangeLayout()
{
    const int o = Orientation();
    if (!o)
        return;
    // Both axis types share one component class; the string selects the class to look up, not the
    // direction of the group.
    if (Axis(layoutType))
    {
        auto* group = GetComponent<engine::AxisLayoutGroup>();
        if (!group)
            return;
        if (isSpacingDifferent)
            group->spacing = Pick(o, H_Spacing, V_Spacing);
        if (isPaddingDifferent && Pick(o, H_Padding, V_Padding).size() == 4)
            group->padding = ToOffset(Pick(o, H_Padding, V_Padding));
        return;
    }
    if (layoutType != GRID)
        return;
    auto* grid = GetComponent<engine::GridLayoutGroup>();
    if (!grid)
        return;
    // No flag guards the constraint here: the default type 0 is what leaves the grid's own
    // constraint untouched.
    const int type = Pick(o, H_ConstraintType, V_ConstraintType);
    const int count = Pick(o, H_GridConstraint, V_GridConstraint);
    if (type == FIXED_ROWS || type == FIXED_COLUMNS)
    {
        grid->constraint =
            type == FIXED_ROWS ? engine::GridConstraint::FixedRowCount : engine::GridConstraint::FixedColumnCount;
        // A count of 0 or less becomes 1, so the grid keeps at least one row or column.
        grid->constraintCount = std::max(1, count);
    }
    if (isPaddingDifferent && Pick(o, H_Padding, V_Padding).size() == 4)
        grid->padding = ToOffset(Pick(o, H_Padding, V_Padding));
    const std::vector<int>& cell = Pick(o, H_CellSize, V_CellSize);
    if (isCellSizeDifferent && cell.size() == 2)
        grid->cellSize = {static_cast<float>(cell[0]), static_cast<float>(cell[1])};
    const std::vector<int>& gap = Pick(o, H_SpacingSize, V_SpacingSize);
    if (isCellSpacingDifferent && gap.size() == 2)
        grid->spacing = {static_cast<float>(gap[0]), static_cast<float>(gap[1])};
    // The range test precedes the cast, since 4 would give a value past the last corner. The cast
    // relies on the enum following the order of these numbers.
    const int corner = Pick(o, H_StartCorner, V_StartCorner);
    if (isStartCornerDifferent && corner >= 0 && corner <= LAST_CORNER)
        grid->startCorner = static_cast<engine::GridCorner>(corner);
    const int align = Pick(o, H_ChildAlignment, V_ChildAlignment);
    if (isChildAlignmentDifferent && align >= 0 && align <= LAST_ALIGNMENT)
        grid->childAlignment = static_cast<engine::TextAnchor>(align);
}

void UIMobileElement::GetLandscapeValues()
{
    if (!isPaysageSameAsPC)
        return;
    engine::Transform& t = GetTransform();
    auto* rect = GetComponent<engine::RectTransform>();
    // Brings the transform up to date with the anchors before its position is read.
    if (rect)
        rect->Sync();
    // The size test looks at the list being replaced: a landscape list given as empty stays empty,
    // and ChangePosition then skips landscape.
    if (isPositionDifferent && H_Pos.size() == 2)
        H_Pos = {t.LocalPosition().x, t.LocalPosition().y};
    if (isRotationDifferent && H_Rot.size() == 3)
        H_Rot = {0.0f, 0.0f, t.Rotation()};
    if (isScaleDifferent && H_Scale.size() == 3)
        H_Scale = {t.LocalScale().x, t.LocalScale().y, 1.0f};
    if (isSizeDifferent && H_DeltaSize.size() == 2 && rect)
        H_DeltaSize = {rect->sizeDelta.x, rect->sizeDelta.y};
    if (isImage)
        if (auto* image = GetComponent<engine::Image>())
            image->sprite = horizontalImg;
    if (isText)
        if (const auto* text = GetComponent<engine::Text>())
        {
            // The fraction is lost: a font size of 24.5 is kept as 24, and landscape then shows
            // 24.
            H_TextSize = static_cast<int>(text->fontSize);
            // Stored even with isAlignmentDifferent off; ChangeText checks the flag and the range
            // before using it.
            H_Alignment = static_cast<int>(text->alignment);
        }
    if (!isLayout)
        return;
    if (Axis(layoutType))
    {
        if (const auto* group = GetComponent<engine::AxisLayoutGroup>())
        {
            if (isSpacingDifferent)
                H_Spacing = group->spacing;
            if (isPaddingDifferent && H_Padding.size() == 4)
                H_Padding = FromOffset(group->padding);
        }
        return;
    }
    const auto* grid = layoutType == GRID ? GetComponent<engine::GridLayoutGroup>() : nullptr;
    if (!grid)
        return;
    // For grids this flag stands for the constraint, as GridConstraints sets it. The count is read
    // back, while H_ConstraintType keeps the value it was given.
    if (isSpacingDifferent)
        H_GridConstraint = grid->constraintCount;
    if (isPaddingDifferent && H_Padding.size() == 4)
        H_Padding = FromOffset(grid->padding);
    if (isCellSizeDifferent && H_CellSize.size() == 2)
        H_CellSize = {static_cast<int>(grid->cellSize.x), static_cast<int>(grid->cellSize.y)};
    if (isCellSpacingDifferent && H_SpacingSize.size() == 2)
        H_SpacingSize = {static_cast<int>(grid->spacing.x), static_cast<int>(grid->spacing.y)};
    // A held corner outside 0 to 3 is kept, so -1 goes on meaning "leave the corner alone" in
    // ChangeLayout.
    if (isStartCornerDifferent && H_StartCorner >= 0 && H_StartCorner <= LAST_CORNER)
        H_StartCorner = static_cast<int>(grid->startCorner);
    if (isChildAlignmentDifferent && H_ChildAlignment >= 0 && H_ChildAlignment <= LAST_ALIGNMENT)
        H_ChildAlignment = static_cast<int>(grid->childAlignment);
}

// ---- builders

UIMobileElement& UIMobileElement::LandscapeAsAuthored()
{
    // Lets GetLandscapeValues overwrite landscape numbers passed to the other builders with those
    // read from the element.
    isPaysageSameAsPC = true;
    return *this;
}

// The lists are stored unchecked, and a wrong length shows up later as no change: Positions({10,
// 20}, {}) places the element in landscape and leaves it where it is in portrait.
UIMobileElement& UIMobileElement::Positions(std::vector<float> landscape, std::vector<float> portrait)
{
    isPositionDifferent = true;
    H_Pos = std::move(landscape);
    V_Pos = std::move(portrait);
    return *this;
}

UIMobileElement& UIMobileElement::Rotations(std::vector<float> landscape, std::vector<float> portrait)
{
    isRotationDifferent = true;
    H_Rot = std::move(landscape);
    V_Rot = std::move(portrait);
    return *this;
}

UIMobileElement& UIMobileElement::Scales(std::vector<float> landscape, std::vector<float> portrait)
{
    isScaleDifferent = true;
    H_Scale = std::move(landscape);
    V_Scale = std::move(portrait);
    return *this;
}

// Takes effect only on an element with a RectTransform, which ChangeSize looks for.
UIMobileElement& UIMobileElement::Sizes(std::vector<float> landscape, std::vector<float> portrait)
{
    isSizeDifferent = true;
    H_DeltaSize = std::move(landscape);
    V_DeltaSize = std::move(portrait);
    return *this;
}

UIMobileElement& UIMobileElement::Images(engine::SpritePtr landscape, engine::SpritePtr portrait)
{
    isImage = true;
    horizontalImg = std::move(landscape);
    verticalImg = std::move(portrait);
    return *this;
}

UIMobileElement& UIMobileElement::TextSizes(int landscape, int portrait)
{
    isText = true;
    H_TextSize = landscape;
    V_TextSize = portrait;
    return *this;
}

UIMobileElement& UIMobileElement::Alignments(int landscape, int portrait)
{
    isAlignmentDifferent = true;
    H_Alignment = landscape;
    V_Alignment = portrait;
    return *this;
}

// layoutType is shared by the layout builders, and the last call wins: a later CellSizes turns it
// into "Grid", and these spacings are no longer applied.
UIMobileElement& UIMobileElement::Spacings(const std::string& type, float landscape, float portrait)
{
    isLayout = true;
    layoutType = type;
    isSpacingDifferent = true;
    H_Spacing = landscape;
    V_Spacing = portrait;
    return *this;
}

// "Grid" works here too, since ChangeLayout applies padding to both kinds of group.
UIMobileElement& UIMobileElement::Paddings(const std::string& type, std::vector<int> landscape,
                                           std::vector<int> portrait)
{
    isLayout = true;
    layoutType = type;
    isPaddingDifferent = true;
    H_Padding = std::move(landscape);
    V_Padding = std::move(portrait);
    return *this;
}

// GridConstraints(1, 4, 2, 3) gives four columns in landscape and three rows in portrait.
// isSpacingDifferent is raised for GetLandscapeValues; ChangeLayout applies a grid constraint
// without asking for it.
UIMobileElement& UIMobileElement::GridConstraints(int landscapeType, int landscapeCount, int portraitType,
                                                  int portraitCount)
{
    isLayout = true;
    layoutType = GRID;
    isSpacingDifferent = true;
    H_ConstraintType = landscapeType;
    H_GridConstraint = landscapeCount;
    V_ConstraintType = portraitType;
    V_GridConstraint = portraitCount;
    return *this;
}

UIMobileElement& UIMobileElement::CellSizes(std::vector<int> landscape, std::vector<int> portrait)
{
    isLayout = true;
    layoutType = GRID;
    isCellSizeDifferent = true;
    H_CellSize = std::move(landscape);
    V_CellSize = std::move(portrait);
    return *this;
}

// A grid has one gap per axis, x then y, unlike the single number of Spacings.
UIMobileElement& UIMobileElement::CellSpacings(std::vector<int> landscape, std::vector<int> portrait)
{
    isLayout = true;
    layoutType = GRID;
    isCellSpacingDifferent = true;
    H_SpacingSize = std::move(landscape);
    V_SpacingSize = std::move(portrait);
    return *this;
}

UIMobileElement& UIMobileElement::StartCorners(int landscape, int portrait)
{
    isLayout = true;
    layoutType = GRID;
    isStartCornerDifferent = true;
    H_StartCorner = landscape;
    V_StartCorner = portrait;
    return *this;
}

// Unlike Alignments, where ChangeText takes 3 to 5, the full range 0 to 8 is applied.
UIMobileElement& UIMobileElement::ChildAlignments(int landscape, int portrait)
{
    isLayout = true;
    layoutType = GRID;
    isChildAlignmentDifferent = true;
    H_ChildAlignment = landscape;
    V_ChildAlignment = portrait;
    return *this;
}

} // namespace game
