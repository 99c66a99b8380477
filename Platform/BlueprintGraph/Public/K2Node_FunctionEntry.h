#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "K2Node_FunctionTerminator.h"

/** What a Blueprint function declares of itself: category, tooltip, keywords and other metadata. */
struct BLUEPRINTGRAPH_API FKismetUserDeclaredFunctionMetadata
{
	static UScriptStruct* StaticStruct();

	FText ToolTip;
	FText Category;
	FText Keywords;
	FText CompactNodeTitle;
	FString DeprecationMessage;
	bool bIsDeprecated = false;
	bool bCallInEditor = false;
	TMap<FName, FString> MetaData;

	void SetMetaData(FName Key, FString&& Value) { MetaData.Add(Key, MoveTemp(Value)); }
	const FString* FindMetaData(FName Key) const { return MetaData.Find(Key); }
	bool HasMetaData(FName Key) const { return MetaData.Contains(Key); }
	void RemoveMetaData(FName Key) { MetaData.Remove(Key); }
	bool operator==(const FKismetUserDeclaredFunctionMetadata& Other) const
	{
		return ToolTip.EqualTo(Other.ToolTip) && Category.EqualTo(Other.Category) && Keywords.EqualTo(Other.Keywords) && MetaData == Other.MetaData
			&& bIsDeprecated == Other.bIsDeprecated && bCallInEditor == Other.bCallInEditor;
	}
};

/** The entry of a function graph: "then" and the function's parameters as outputs. */
class BLUEPRINTGRAPH_API UK2Node_FunctionEntry : public UK2Node_FunctionTerminator
{
	DECLARE_CLASS_INTRINSIC(UK2Node_FunctionEntry, UK2Node_FunctionTerminator, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_FunctionEntry() = default;

	int32 ExtraFlags = 0;
	FKismetUserDeclaredFunctionMetadata MetaData;
	TArray<FBPVariableDescription> LocalVariables;

	int32 GetExtraFlags() const { return ExtraFlags; }
	void SetExtraFlags(int32 InFlags) { ExtraFlags = InFlags; }
	void AddExtraFlags(int32 InFlags) { ExtraFlags |= InFlags; }

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool CanUserDeleteNode() const override { return false; }
};
