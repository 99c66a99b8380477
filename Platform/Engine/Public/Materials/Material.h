#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialInterface.h"
#include "MaterialShared.h"
#include "RHIDefinitions.h"
#include "Runtime/Launch/Resources/Version.h"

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
	MSM_NUM,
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
	MP_WorldDisplacement_DEPRECATED,
	MP_TessellationMultiplier_DEPRECATED,
	MP_SubsurfaceColor,
	MP_CustomData0,
	MP_CustomData1,
	MP_AmbientOcclusion,
	MP_Refraction,
	MP_CustomizedUVs0,
	MP_CustomizedUVs1,
	MP_CustomizedUVs2,
	MP_CustomizedUVs3,
	MP_CustomizedUVs4,
	MP_CustomizedUVs5,
	MP_CustomizedUVs6,
	MP_CustomizedUVs7,
	MP_PixelDepthOffset,
	MP_ShadingModel,
	MP_FrontMaterial,
	MP_SurfaceThickness,
	MP_Displacement,
	MP_MaterialAttributes,
	MP_CustomOutput,
	MP_MAX,
};

/** A set of shading models, one bit per EMaterialShadingModel value. */
struct FMaterialShadingModelField
{
	FMaterialShadingModelField() = default;
	FMaterialShadingModelField(EMaterialShadingModel InShadingModel) { AddShadingModel(InShadingModel); }

	void AddShadingModel(EMaterialShadingModel InShadingModel) { ShadingModelField |= uint16(1u << uint32(InShadingModel)); }
	bool HasShadingModel(EMaterialShadingModel InShadingModel) const { return (ShadingModelField & (1u << uint32(InShadingModel))) != 0; }
	bool IsValid() const { return ShadingModelField > 0 && ShadingModelField < (1u << uint32(MSM_NUM)); }
	uint16 GetShadingModelField() const { return ShadingModelField; }
	ENGINE_API int32 CountShadingModels() const;
	/** The lowest shading model of the set. */
	ENGINE_API EMaterialShadingModel GetFirstShadingModel() const;

private:
	uint16 ShadingModelField = 0;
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
class UMaterial : public UMaterialInterface
{
	DECLARE_CLASS_INTRINSIC(UMaterial, UMaterialInterface, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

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
	FExpressionInput SubsurfaceColor;
	FExpressionInput AmbientOcclusion;
	FExpressionInput Refraction;
	FExpressionInput PixelDepthOffset;
	FExpressionInput Displacement;
	FExpressionInput FrontMaterial;
	FExpressionInput MaterialAttributes;
	TEnumAsByte<EMaterialDomain> MaterialDomain = MD_Surface;
	TEnumAsByte<EBlendMode> BlendMode = BLEND_Opaque;
	TEnumAsByte<EMaterialShadingModel> ShadingModel = MSM_DefaultLit;
	bool TwoSided = false;
	/** The editor's graph of the material, while a material editor shows it (not saved). */
	TObjectPtr<class UMaterialGraph> MaterialGraph;

	TConstArrayView<TObjectPtr<UMaterialExpression>> GetExpressions() const { return Expressions; }
	/** The shading models the material uses: its own, or those its ShadingModel expressions give. */
	ENGINE_API FMaterialShadingModelField GetShadingModels() const;
	void SetShadingModel(EMaterialShadingModel NewModel) { ShadingModel = NewModel; }
	bool IsShadingModelFromMaterialExpression() const { return ShadingModel == MSM_FromMaterialExpression; }
	/** Translates the expression graph again (the stand-in has no shader compiler; see MaterialShared.h). */
	ENGINE_API void ForceRecompileForRendering();
#if ENGINE_MAJOR_VERSION > 5 || ENGINE_MINOR_VERSION >= 7
	/** The compiled resource of a shader platform; null before the first compile. */
	ENGINE_API FMaterialResource* GetMaterialResource(EShaderPlatform InShaderPlatform, EMaterialQualityLevel::Type QualityLevel = EMaterialQualityLevel::Num);
#else
	/** The compiled resource of a feature level; null before the first compile. */
	ENGINE_API FMaterialResource* GetMaterialResource(ERHIFeatureLevel::Type InFeatureLevel, EMaterialQualityLevel::Type QualityLevel = EMaterialQualityLevel::Num);
#endif
	/** The input of the final node for a material property; null for one the material has no input for. */
	ENGINE_API FExpressionInput* GetExpressionInputForProperty(EMaterialProperty InProperty);
	EBlendMode GetBlendMode() const { return BlendMode; }
	bool IsTwoSided() const { return TwoSided; }
	UMaterial* GetBaseMaterial() override { return this; }
	ENGINE_API void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
	TSharedPtr<FMaterialResource> MaterialResource;
};
