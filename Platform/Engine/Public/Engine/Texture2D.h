#pragma once

#include "CoreMinimal.h"
#include "Engine/Texture.h"

/** A two-dimensional texture. */
class UTexture2D : public UTexture
{
	DECLARE_CLASS_INTRINSIC(UTexture2D, UTexture, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UTexture2D() = default;

	/** Width and height of the imported image in pixels. */
	ENGINE_API int32 GetSizeX() const { return ImportedSize.X; }
	ENGINE_API int32 GetSizeY() const { return ImportedSize.Y; }
	void SetImportedSize(const FIntPoint& InSize) { ImportedSize = InSize; }

	/** Adds "Dimensions", the width and height as "<X>x<Y>". */
	void GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const override;

private:
	FIntPoint ImportedSize = FIntPoint(0, 0);
};
