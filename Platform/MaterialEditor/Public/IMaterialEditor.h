#pragma once

#include "CoreMinimal.h"
#include "Toolkits/AssetEditorToolkit.h"

class UMaterialInterface;

/** The Material Editor: it edits a working copy of a material, shown in its graph panel and previews. */
class IMaterialEditor : public FAssetEditorToolkit
{
public:
	/** The material the editor works on: its working copy, not the asset. */
	virtual UMaterialInterface* GetMaterialInterface() const = 0;
	/** Takes up a change made to the working material's expressions (graph panel, stats, dirty state). */
	virtual void UpdateMaterialAfterGraphChange() = 0;
	/** Redraws the expression previews. */
	virtual void ForceRefreshExpressionPreviews() = 0;
	/** Takes up a change made to the working material from outside the editor (details and viewport). */
	virtual void NotifyExternalMaterialChange() = 0;
};
