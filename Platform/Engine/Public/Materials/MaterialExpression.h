#pragma once

#include "CoreMinimal.h"
#include "MaterialExpressionIO.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"
#include "UObject/Object.h"

class UMaterial;
class UMaterialFunction;
class UMaterialExpression;

/**
 * A node of a material graph. Its inputs are its FExpressionInput properties, in declaration order; its
 * outputs are listed in Outputs (an output with a mask gives those channels of the expression's value).
 * Property metadata says how the editor's node shows them, as the engine's reflection data does:
 * "RequiredInput" on an input ("false": the expression works without a link), "OverridingInputProperty" on the
 * property an open input uses instead, and "ShowAsInputPin" ("Primary" or "Advanced") on an edited property
 * the node shows as a pin of its own.
 */
class UMaterialExpression : public UObject
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpression, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	ENGINE_API UMaterialExpression();

	int32 MaterialExpressionEditorX = 0;
	int32 MaterialExpressionEditorY = 0;
	FGuid MaterialExpressionGuid;
	TObjectPtr<UMaterial> Material;
	TObjectPtr<UMaterialFunction> Function;
	FString Desc;
	/** Whether the node's preview is redrawn every frame. */
	uint32 bRealtimePreview : 1;
	/** Whether the node shows its description in a bubble. */
	uint32 bCommentBubbleVisible : 1;
	/** Whether an output's pin is labelled with the output's name. */
	uint32 bShowOutputNameOnPin : 1;
	/** Whether an output's pin is coloured by the channels it gives. */
	uint32 bShowMaskColorsOnPin : 1;
	/** Whether the node draws no preview. */
	uint32 bHidePreviewWindow : 1;
	/** Whether the node's preview is folded away. */
	uint32 bCollapsed : 1;
	/**
	 * Whether the expression reads data the shader is given (time, positions, vertex colour, ...): the engine's
	 * expression configuration marks these classes, and their folded nodes say so under their titles.
	 */
	uint32 bShaderInputData : 1;
	/** Whether the node draws its inputs. */
	uint32 bShowInputs : 1;
	/** Whether the node draws its outputs. */
	uint32 bShowOutputs : 1;
	TArray<FExpressionOutput> Outputs;

	/** The lines of the node's title. */
	ENGINE_API virtual void GetCaption(TArray<FString>& OutCaptions) const;
	ENGINE_API virtual TArray<FExpressionOutput>& GetOutputs();
	/** The input at an index (null past the last); inputs are the expression's FExpressionInput properties. */
	ENGINE_API virtual FExpressionInput* GetInput(int32 InputIndex);
	ENGINE_API virtual FName GetInputName(int32 InputIndex) const;
	/**
	 * Whether the input must be linked for the expression to compile: the "RequiredInput" metadata of the input property
	 * declared at that index (true without it), even where GetInput shows another input there.
	 */
	ENGINE_API virtual bool IsInputConnectionRequired(int32 InputIndex) const;
	ENGINE_API virtual int32 CountInputs() const;

	/** Whether the expression is a parameter a material instance names (scalar, vector, texture, ...). */
	virtual bool HasAParameterName() const { return false; }
	/**
	 * Gives a parameter a name it may keep: None becomes "Param"; unless duplicates are allowed, a name another parameter
	 * of the material collides with (HasClassAndNameCollision) takes the first free number ("Param_1", ...). Only a
	 * material's parameters are checked; a material function's keep their names. The engine's sharing of a duplicate's
	 * value with the parameter of that name is not part of the stand-in (it keeps no parameter values apart).
	 */
	ENGINE_API virtual void ValidateParameterName(const bool bAllowDuplicateName = true);
	/** Whether two parameters of one name would clash: by default, when they are of one class. */
	ENGINE_API virtual bool HasClassAndNameCollision(UMaterialExpression* OtherExpression) const;
	virtual FName GetParameterName() const { return NAME_None; }
	virtual void SetParameterName(const FName& Name) {}
	/**
	 * Called on each pasted expression once it is in its material (or function), with the expressions pasted with it,
	 * to fix up references between them (a named reroute's usages and their declaration).
	 */
	virtual void PostCopyNode(const TArray<UMaterialExpression*>& CopiedExpressions) {}
};

/** The reference point of a world position an expression reads or gives. */
enum class EPositionOrigin : uint8
{
	Absolute,
	CameraRelative
};

template <>
ENGINE_API UEnum* StaticEnum<EPositionOrigin>();
