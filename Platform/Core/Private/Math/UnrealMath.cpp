#include "Math/Vector.h"
#include "Math/Vector2D.h"

template <> const FVector3f FVector3f::ZeroVector{0.0f, 0.0f, 0.0f};
template <> const FVector3f FVector3f::OneVector{1.0f, 1.0f, 1.0f};
template <> const FVector3f FVector3f::UpVector{0.0f, 0.0f, 1.0f};
template <> const FVector3f FVector3f::ForwardVector{1.0f, 0.0f, 0.0f};
template <> const FVector3f FVector3f::RightVector{0.0f, 1.0f, 0.0f};
template <> const FVector3d FVector3d::ZeroVector{0.0, 0.0, 0.0};
template <> const FVector3d FVector3d::OneVector{1.0, 1.0, 1.0};
template <> const FVector3d FVector3d::UpVector{0.0, 0.0, 1.0};
template <> const FVector3d FVector3d::ForwardVector{1.0, 0.0, 0.0};
template <> const FVector3d FVector3d::RightVector{0.0, 1.0, 0.0};

template <> const FVector2f FVector2f::ZeroVector{0.0f, 0.0f};
template <> const FVector2f FVector2f::UnitVector{1.0f, 1.0f};
template <> const FVector2d FVector2d::ZeroVector{0.0, 0.0};
template <> const FVector2d FVector2d::UnitVector{1.0, 1.0};
