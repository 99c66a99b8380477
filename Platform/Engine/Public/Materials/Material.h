#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Engine/EngineTypes.h"
#include "MaterialDomain.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialInterface.h"
#include "MaterialShared.h"
#include "RHIDefinitions.h"
#include "RHIFeatureLevel.h"
#include "Runtime/Launch/Resources/Version.h"
#include "SceneTypes.h"

/** A material: a graph of expressions feeding the inputs of its final node, and its settings. */
class UMaterial : public UMaterialInterface
{
	DECLARE_CLASS_INTRINSIC(UMaterial, UMaterialInterface, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	/** Each input's constant starts at its attribute's default value. */
	ENGINE_API UMaterial();

	TArray<TObjectPtr<UMaterialExpression>> Expressions;
	FColorMaterialInput BaseColor;
	FScalarMaterialInput Metallic;
	FScalarMaterialInput Specular;
	FScalarMaterialInput Roughness;
	FScalarMaterialInput Anisotropy;
	FColorMaterialInput EmissiveColor;
	FScalarMaterialInput Opacity;
	FScalarMaterialInput OpacityMask;
	FVectorMaterialInput Normal;
	FVectorMaterialInput Tangent;
	FVectorMaterialInput WorldPositionOffset;
	FColorMaterialInput SubsurfaceColor;
	FScalarMaterialInput ClearCoat;
	FScalarMaterialInput ClearCoatRoughness;
	FScalarMaterialInput AmbientOcclusion;
	FScalarMaterialInput Refraction;
	FVector2MaterialInput CustomizedUVs[8];
	FScalarMaterialInput PixelDepthOffset;
	FShadingModelMaterialInput ShadingModelFromMaterialExpression;
	FScalarMaterialInput SurfaceThickness;
	FScalarMaterialInput Displacement;
	FSubstrateMaterialInput FrontMaterial;
	FMaterialAttributesInput MaterialAttributes;
	TEnumAsByte<EMaterialDomain> MaterialDomain = MD_Surface;
	TEnumAsByte<EBlendMode> BlendMode = BLEND_Opaque;
	uint8 TwoSided : 1 = false;
	/** Where the final node sits in the material's editor graph. */
	int32 EditorX = 0;
	int32 EditorY = 0;
	/** How the Refraction input is read; the final node names its pin by it. */
	TEnumAsByte<ERefractionMode> RefractionMethod = RM_None;
	/** The editor's graph of the material, while a material editor shows it (not saved). */
	TObjectPtr<class UMaterialGraph> MaterialGraph;

	ENGINE_API TConstArrayView<TObjectPtr<UMaterialExpression>> GetExpressions() const;
	/** The shading models the material uses: its own, or those its ShadingModel expressions give. */
	ENGINE_API virtual FMaterialShadingModelField GetShadingModels() const;
	ENGINE_API void SetShadingModel(EMaterialShadingModel NewModel);
	ENGINE_API virtual bool IsShadingModelFromMaterialExpression() const;
	/** Translates the expression graph again (the stand-in has no shader compiler; see MaterialShared.h). */
	ENGINE_API void ForceRecompileForRendering();
#if ENGINE_MAJOR_VERSION > 5 || ENGINE_MINOR_VERSION >= 7
	/** The compiled resource of a shader platform; null before the first compile. */
	ENGINE_API virtual FMaterialResource* GetMaterialResource(EShaderPlatform InShaderPlatform, EMaterialQualityLevel::Type QualityLevel = EMaterialQualityLevel::Num);
#else
	/** The compiled resource of a feature level; null before the first compile. */
	ENGINE_API virtual FMaterialResource* GetMaterialResource(ERHIFeatureLevel::Type InFeatureLevel, EMaterialQualityLevel::Type QualityLevel = EMaterialQualityLevel::Num);
#endif
	/** The input of the final node for a material property; null for one the material has no input for. */
	ENGINE_API FExpressionInput* GetExpressionInputForProperty(EMaterialProperty InProperty);
	ENGINE_API virtual EBlendMode GetBlendMode() const;
	ENGINE_API virtual bool IsTwoSided() const;
	ENGINE_API void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
	TEnumAsByte<EMaterialShadingModel> ShadingModel = MSM_DefaultLit;
	TSharedPtr<FMaterialResource> MaterialResource;
};
