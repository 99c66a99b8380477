#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialInterface.h"

enum EBlendMode : int
{
	BLEND_Opaque,
	BLEND_Masked,
	BLEND_Translucent,
	BLEND_Additive,
	BLEND_Modulate,
	BLEND_AlphaComposite,
	BLEND_AlphaHoldout,
	BLEND_TranslucentColoredTransmittance,
	BLEND_MAX,
};

enum EMaterialDomain : int
{
	MD_Surface,
	MD_DeferredDecal,
	MD_LightFunction,
	MD_Volume,
	MD_PostProcess,
	MD_UI,
	MD_RuntimeVirtualTexture,
	MD_MAX,
};

enum EMaterialShadingModel : int
{
	MSM_Unlit,
	MSM_DefaultLit,
	MSM_Subsurface,
	MSM_PreintegratedSkin,
	MSM_ClearCoat,
	MSM_SubsurfaceProfile,
	MSM_TwoSidedFoliage,
	MSM_Hair,
	MSM_Cloth,
	MSM_Eye,
	MSM_SingleLayerWater,
	MSM_ThinTranslucent,
	MSM_Strata,
	MSM_FromMaterialExpression,
	MSM_MAX,
};

/** The inputs of a material's final node. */
enum EMaterialProperty : int
{
	MP_EmissiveColor = 0,
	MP_Opacity,
	MP_OpacityMask,
	MP_DiffuseColor,
	MP_SpecularColor,
	MP_BaseColor,
	MP_Metallic,
	MP_Specular,
	MP_Roughness,
	MP_Anisotropy,
	MP_Normal,
	MP_Tangent,
	MP_WorldPositionOffset,
	MP_MAX,
};

template <>
ENGINE_API UEnum* StaticEnum<EBlendMode>();
template <>
ENGINE_API UEnum* StaticEnum<EMaterialDomain>();
template <>
ENGINE_API UEnum* StaticEnum<EMaterialShadingModel>();
template <>
ENGINE_API UEnum* StaticEnum<EMaterialProperty>();

/** A material: a graph of expressions feeding the inputs of its final node, and its settings. */
class ENGINE_API UMaterial : public UMaterialInterface
{
	DECLARE_CLASS_INTRINSIC(UMaterial, UMaterialInterface, CLASS_Native, TEXT("/Script/Engine"))

public:
	UMaterial() = default;

	TArray<TObjectPtr<UMaterialExpression>> Expressions;
	FExpressionInput BaseColor;
	FExpressionInput Metallic;
	FExpressionInput Specular;
	FExpressionInput Roughness;
	FExpressionInput Anisotropy;
	FExpressionInput EmissiveColor;
	FExpressionInput Opacity;
	FExpressionInput OpacityMask;
	FExpressionInput Normal;
	FExpressionInput Tangent;
	FExpressionInput WorldPositionOffset;
	TEnumAsByte<EMaterialDomain> MaterialDomain = MD_Surface;
	TEnumAsByte<EBlendMode> BlendMode = BLEND_Opaque;
	TEnumAsByte<EMaterialShadingModel> ShadingModel = MSM_DefaultLit;
	bool TwoSided = false;
	/** The editor's graph of the material, while a material editor shows it (not saved). */
	TObjectPtr<class UMaterialGraph> MaterialGraph;

	const TArray<TObjectPtr<UMaterialExpression>>& GetExpressions() const { return Expressions; }
	/** The input of the final node for a material property; null for one the material has no input for. */
	FExpressionInput* GetExpressionInputForProperty(EMaterialProperty InProperty);
	EBlendMode GetBlendMode() const { return BlendMode; }
	bool IsTwoSided() const { return TwoSided; }
	UMaterial* GetBaseMaterial() override { return this; }
	void AddReferencedObjects(FReferenceCollector& Collector) override;
};
