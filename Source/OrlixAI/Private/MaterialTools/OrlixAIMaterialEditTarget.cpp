/*
 * Redirects edits of a material to the copy that an open Material Editor works on, and brings that
 * editor up to date afterwards. A caller resolves the target, edits the material it gets back,
 * then hands that material and the returned editor to the sync step. With no editor open the sync
 * step does nothing, so the same sequence serves both cases.
 */
#include "MaterialTools/OrlixAIMaterialEditTarget.h"

#include "Editor.h"
#include "IMaterialEditor.h"
#include "MaterialGraph/MaterialGraph.h"
#include "Subsystems/AssetEditorSubsystem.h"

const FOrlixAIMaterialRootProperty GMaterialRootProperties[18] = {
	{MP_BaseColor, TEXT("BaseColor")},
	{MP_Metallic, TEXT("Metallic")},
	{MP_Specular, TEXT("Specular")},
	{MP_Roughness, TEXT("Roughness")},
	{MP_Anisotropy, TEXT("Anisotropy")},
	{MP_EmissiveColor, TEXT("EmissiveColor")},
	{MP_Opacity, TEXT("Opacity")},
	{MP_OpacityMask, TEXT("OpacityMask")},
	{MP_Normal, TEXT("Normal")},
	{MP_Tangent, TEXT("Tangent")},
	{MP_WorldPositionOffset, TEXT("WorldPositionOffset")},
	{MP_SubsurfaceColor, TEXT("SubsurfaceColor")},
	{MP_AmbientOcclusion, TEXT("AmbientOcclusion")},
	{MP_Refraction, TEXT("Refraction")},
	{MP_PixelDepthOffset, TEXT("PixelDepthOffset")},
	{MP_Displacement, TEXT("Displacement")},
	{MP_FrontMaterial, TEXT("FrontMaterial")},
	{MP_MaterialAttributes, TEXT("MaterialAttributes")},
};

UMaterial* ResolveMaterialEditTarget(UMaterial* Material, IMaterialEditor*& OutEditor)
{
	OutEditor = nullptr;
	if (!Material || !GEditor)
	{
		return Material;
	}
	UAssetEditorSubsystem* Subsystem = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
	// False leaves the focus alone: an open editor is found without its window being brought
	// forward.
	IAssetEditorInstance* Instance = Subsystem ? Subsystem->FindEditorForAsset(Material, false) : nullptr;
	// A material open in another kind of asset editor counts as not open.
	if (!Instance || Instance->GetEditorName() != FName(TEXT("MaterialEditor")))
	{
		return Material;
	}
	// The cast is unchecked and relies on the editor name test above.
	IMaterialEditor* Editor = static_cast<IMaterialEditor*>(Instance);
	UMaterial* Working = Cast<UMaterial>(Editor->GetMaterialInterface());
	if (!Working)
	{
		return Material;
	}
	OutEditor = Editor;
	return Working;
}

void SyncOpenMaterialEditor(IMaterialEditor* Editor, UMaterial* Material)
{
	if (!Editor || !Material)
	{
		return;
	}
	// Has to precede UpdateMaterialAfterGraphChange, which relinks the expressions from the
	// graph's pins: stale pins would undo the edit.
	if (Material->MaterialGraph)
	{
		Material->MaterialGraph->RebuildGraph();
	}
	Editor->UpdateMaterialAfterGraphChange();
	Editor->ForceRefreshExpressionPreviews();
	Editor->NotifyExternalMaterialChange();
}
