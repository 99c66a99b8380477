#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/Object.h"

/** One member of a user-defined structure as the structure editor describes it. */
struct FStructVariableDescription
{
	/** The member's property name. */
	FName VarName;
	FGuid VarGuid;
	/** The name the editor shows. */
	FString FriendlyName;
	/** The default value as text. */
	FString DefaultValue;
	FEdGraphPinType PinType;

	UNREALED_API const FEdGraphPinType& ToPinType() const { return PinType; }

	UNREALED_API static UScriptStruct* StaticStruct();
};

/**
 * The editor's data of a user-defined structure: the member descriptions in order. They are saved with the
 * structure; once loaded, and after an undo or redo restores them, they compile the structure that owns them.
 */
class UUserDefinedStructEditorData : public UObject
{
	DECLARE_CLASS_INTRINSIC(UUserDefinedStructEditorData, UObject, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UUserDefinedStructEditorData() = default;

	void PostLoad() override;
	using UObject::PostEditUndo;
	UNREALED_API void PostEditUndo() override;

	TArray<FStructVariableDescription> VariablesDescriptions;
};
