#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstance.h"
#include "Templates/SubclassOf.h"

class UMaterialExpression;
class UMaterialInstanceConstant;
class UMaterialInterface;
class UTexture;

/** The shader statistics of a compiled material. */
struct FMaterialStatistics
{
	int32 NumVertexShaderInstructions = 0;
	int32 NumPixelShaderInstructions = 0;
	int32 NumSamplers = 0;
	int32 NumVertexTextureSamples = 0;
	int32 NumPixelTextureSamples = 0;
	int32 NumVirtualTextureSamples = 0;
};

/** Editor functions that read and change materials, as scripts and tools use them. */
class MATERIALEDITOR_API UMaterialEditingLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS_INTRINSIC(UMaterialEditingLibrary, UBlueprintFunctionLibrary, CLASS_Native, TEXT("/Script/MaterialEditor"))

public:
	UMaterialEditingLibrary() = default;

	static int32 GetNumMaterialExpressions(const UMaterial* Material);
	/**
	 * Adds a new expression of a class to the material's graph at a position (a transactional subobject of the
	 * material); null for a class that is not a concrete expression class.
	 */
	static UMaterialExpression* CreateMaterialExpression(UMaterial* Material, TSubclassOf<UMaterialExpression> ExpressionClass, int32 NodePosX = 0,
		int32 NodePosY = 0);
	/** Removes an expression of the material; every input of the material or of its expressions that read it is cleared. */
	static void DeleteMaterialExpression(UMaterial* Material, UMaterialExpression* Expression);
	/**
	 * Feeds a material output from an output of an expression (empty name: its first output; an unnamed output of
	 * one channel answers to "R", "G", "B" or "A"). False for an unknown output name, an expression outside a
	 * material, or an output property the material has no input for.
	 */
	static bool ConnectMaterialProperty(UMaterialExpression* FromExpression, FString FromOutputName, EMaterialProperty Property);
	/**
	 * Feeds an input of one expression from an output of another, naming them as ConnectMaterialProperty names
	 * outputs and as the node's pins name inputs (UMaterialGraphNode::GetShortenPinName: "UVs" for "Coordinates";
	 * an input the node leaves unlabelled is reached only as the first, by an empty name). False when either name
	 * names nothing.
	 */
	static bool ConnectMaterialExpressions(UMaterialExpression* FromExpression, FString FromOutputName, UMaterialExpression* ToExpression, FString ToInputName);
	/** The expression that feeds a material output, or null. */
	static UMaterialExpression* GetMaterialPropertyInputNode(UMaterial* Material, EMaterialProperty Property);
	/** The name of the feeding expression's output that a material output reads; empty when unconnected. */
	static FString GetMaterialPropertyInputNodeOutputName(UMaterial* Material, EMaterialProperty Property);

	/** Compiles the material again for rendering. */
	static void RecompileMaterial(UMaterial* Material);
	static FMaterialStatistics GetStatistics(UMaterialInterface* Material);

	/** Parameter names of a material or instance (its base material's parameters), in graph order, each once. */
	static void GetScalarParameterNames(UMaterialInterface* Material, TArray<FName>& ParameterNames);
	static void GetVectorParameterNames(UMaterialInterface* Material, TArray<FName>& ParameterNames);
	static void GetTextureParameterNames(UMaterialInterface* Material, TArray<FName>& ParameterNames);
	static void GetStaticSwitchParameterNames(UMaterialInterface* Material, TArray<FName>& ParameterNames);

	static float GetMaterialDefaultScalarParameterValue(UMaterial* Material, FName ParameterName);
	static FLinearColor GetMaterialDefaultVectorParameterValue(UMaterial* Material, FName ParameterName);
	static UTexture* GetMaterialDefaultTextureParameterValue(UMaterial* Material, FName ParameterName);
	static bool GetMaterialDefaultStaticSwitchParameterValue(UMaterial* Material, FName ParameterName);

	/** The value the instance gives a parameter: its own override, else the nearest parent's, else the default. */
	static float GetMaterialInstanceScalarParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName,
		EMaterialParameterAssociation Association = EMaterialParameterAssociation::GlobalParameter);
	static FLinearColor GetMaterialInstanceVectorParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName,
		EMaterialParameterAssociation Association = EMaterialParameterAssociation::GlobalParameter);
	static UTexture* GetMaterialInstanceTextureParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName,
		EMaterialParameterAssociation Association = EMaterialParameterAssociation::GlobalParameter);
	static bool GetMaterialInstanceStaticSwitchParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName,
		EMaterialParameterAssociation Association = EMaterialParameterAssociation::GlobalParameter);

	/**
	 * Override a parameter of the instance (the layer index is 0 for a layer or blend association). True for any
	 * instance: the name is not checked against the parameters the parents have.
	 */
	static bool SetMaterialInstanceScalarParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, float Value,
		EMaterialParameterAssociation Association = EMaterialParameterAssociation::GlobalParameter);
	static bool SetMaterialInstanceVectorParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, FLinearColor Value,
		EMaterialParameterAssociation Association = EMaterialParameterAssociation::GlobalParameter);
	static bool SetMaterialInstanceTextureParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, UTexture* Value,
		EMaterialParameterAssociation Association = EMaterialParameterAssociation::GlobalParameter);
	/** bUpdateMaterialInstance: UpdateMaterialInstance right after, as a static switch changes the shaders. */
	static bool SetMaterialInstanceStaticSwitchParameterValue(UMaterialInstanceConstant* Instance, FName ParameterName, bool Value,
		EMaterialParameterAssociation Association = EMaterialParameterAssociation::GlobalParameter, bool bUpdateMaterialInstance = true);
	/** Marks the instance's package dirty and lets the instance take up its changed overrides. */
	static void UpdateMaterialInstance(UMaterialInstanceConstant* Instance);
};
