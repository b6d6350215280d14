#pragma once
// A UI element that looks different in portrait and in landscape: it keeps both variants of the
// properties that differ (H_ landscape, V_ portrait) and applies the one of the current
// orientation when its UIMobileManager asks.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace game
{

class UIMobileElement final : public engine::Component
{
public:
    static constexpr int PORTRAIT = 1;
    static constexpr int LANDSCAPE = 3;

    // Copies the element as authored into the H_ values (only with isPaysageSameAsPC).
    void GetLandscapeValues();
    // Applies the variant of GameConfigurationManager::screenOrient (1 V_, 3 H_, else nothing).
    void ChangeElement();
    void ChangePosition();
    void ChangeRotation();
    void ChangeScale();
    void ChangeSize();
    void ChangeImage();
    void ChangeText();
    void ChangeLayout();

    // ---- for scene builders: each call switches the property on and gives both variants.
    UIMobileElement& LandscapeAsAuthored(); // isPaysageSameAsPC
    UIMobileElement& Positions(std::vector<float> landscape, std::vector<float> portrait);
    UIMobileElement& Rotations(std::vector<float> landscape, std::vector<float> portrait);
    UIMobileElement& Scales(std::vector<float> landscape, std::vector<float> portrait);
    UIMobileElement& Sizes(std::vector<float> landscape, std::vector<float> portrait);
    UIMobileElement& Images(engine::SpritePtr landscape, engine::SpritePtr portrait);
    UIMobileElement& TextSizes(int landscape, int portrait);
    UIMobileElement& Alignments(int landscape, int portrait); // also needs TextSizes
    // Vertical and horizontal groups ("Vertical" / "Horizontal").
    UIMobileElement& Spacings(const std::string& type, float landscape, float portrait);
    UIMobileElement& Paddings(const std::string& type, std::vector<int> landscape, std::vector<int> portrait);
    // Grids: constraint type 1 fixed columns, 2 fixed rows, with the count.
    UIMobileElement& GridConstraints(int landscapeType, int landscapeCount, int portraitType, int portraitCount);
    UIMobileElement& CellSizes(std::vector<int> landscape, std::vector<int> portrait);
    UIMobileElement& CellSpacings(std::vector<int> landscape, std::vector<int> portrait);
    UIMobileElement& StartCorners(int landscape, int portrait);
    UIMobileElement& ChildAlignments(int landscape, int portrait);

    bool isPaysageSameAsPC = false;
    bool isPositionDifferent = false;
    bool isRotationDifferent = false;
    bool isScaleDifferent = false;
    bool isSizeDifferent = false;
    bool isLayout = false;
    bool isImage = false;
    engine::SpritePtr horizontalImg;
    engine::SpritePtr verticalImg;
    bool isText = false;
    int H_TextSize = 0;
    int V_TextSize = 0;
    bool isAlignmentDifferent = false;
    int H_Alignment = 0; // 0 upper left ... 8 lower right, row by row
    int V_Alignment = 0;
    std::string layoutType; // "Vertical", "Horizontal" or "Grid"
    std::vector<float> H_Pos{0.0f, 0.0f};
    std::vector<float> V_Pos{0.0f, 0.0f};
    std::vector<float> H_Rot{0.0f, 0.0f, 0.0f}; // Euler degrees, world; this 2D game turns about z
    std::vector<float> V_Rot{0.0f, 0.0f, 0.0f};
    std::vector<float> H_Scale{1.0f, 1.0f, 1.0f};
    std::vector<float> V_Scale{1.0f, 1.0f, 1.0f};
    std::vector<float> H_DeltaSize{0.0f, 0.0f};
    std::vector<float> V_DeltaSize{0.0f, 0.0f};
    bool isSpacingDifferent = false; // grids: the constraint count instead
    float H_Spacing = 0.0f;
    float V_Spacing = 0.0f;
    bool isPaddingDifferent = false;
    std::vector<int> H_Padding{0, 0, 0, 0}; // left, right, top, bottom
    std::vector<int> V_Padding{0, 0, 0, 0};
    int H_ConstraintType = 0;
    int V_ConstraintType = 0;
    int H_GridConstraint = 1;
    int V_GridConstraint = 1;
    bool isCellSizeDifferent = false;
    bool isCellSpacingDifferent = false;
    std::vector<int> H_CellSize{0, 0};
    std::vector<int> V_CellSize{0, 0};
    std::vector<int> H_SpacingSize{0, 0};
    std::vector<int> V_SpacingSize{0, 0};
    bool isStartCornerDifferent = false;
    bool isChildAlignmentDifferent = false;
    int H_StartCorner = 0; // 0 upper left, 1 upper right, 2 lower left, 3 lower right
    int V_StartCorner = 0;
    int H_ChildAlignment = 0; // as the text alignment
    int V_ChildAlignment = 0;

private:
    // 1 portrait, 3 landscape, 0 for any other orientation.
    int Orientation() const;
};

} // namespace game
