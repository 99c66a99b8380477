#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "K2Node.h"

/** A pin a user added to a function entry or result, a custom event or a tunnel. */
struct FUserPinInfo
{
	BLUEPRINTGRAPH_API static UScriptStruct* StaticStruct();

	FName PinName;
	FEdGraphPinType PinType;
	TEnumAsByte<EEdGraphPinDirection> DesiredPinDirection = EGPD_MAX;
	FString PinDefaultValue;

	bool operator==(const FUserPinInfo& Other) const
	{
		return PinName == Other.PinName && PinType == Other.PinType && DesiredPinDirection == Other.DesiredPinDirection
			&& PinDefaultValue.Equals(Other.PinDefaultValue, ESearchCase::CaseSensitive);
	}
};

/** What a Blueprint function declares of itself: category, tooltip, keywords and other metadata. */
struct FKismetUserDeclaredFunctionMetadata
{
	BLUEPRINTGRAPH_API static UScriptStruct* StaticStruct();

	FText ToolTip;
	FText Category;
	FText Keywords;
	FText CompactNodeTitle;
	/** The title colour of a macro's instances. */
	FLinearColor InstanceTitleColor = FLinearColor::White;
	FString DeprecationMessage;
	bool bIsDeprecated = false;
	bool bCallInEditor = false;
	bool bThreadSafe = false;
	bool bIsUnsafeDuringActorConstruction = false;

	BLUEPRINTGRAPH_API void SetMetaData(FName Key, FString&& Value);
	BLUEPRINTGRAPH_API void SetMetaData(FName Key, const FStringView Value);
	/** The value under Key, empty when there is none. */
	BLUEPRINTGRAPH_API const FString& GetMetaData(FName Key) const;
	BLUEPRINTGRAPH_API void RemoveMetaData(FName Key);
	BLUEPRINTGRAPH_API bool HasMetaData(FName Key) const;
	BLUEPRINTGRAPH_API const TMap<FName, FString>& GetMetaDataMap() const;

private:
	TMap<FName, FString> MetaDataMap;
};

/**
 * A node whose pins the user defines (function entry and result, custom events, tunnels). The user pins are
 * written as "CustomProperties UserDefinedPin (...)" lines and kept by undo with the node's pins.
 */
class UK2Node_EditablePinBase : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_EditablePinBase, UK2Node, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_EditablePinBase() = default;

	TArray<TSharedPtr<FUserPinInfo>> UserDefinedPins;
	/** Whether the user may edit the node's pins (a dispatcher's signature entry, a function's entry). */
	bool bIsEditable = false;

	/** Adds a user pin and the node pin for it (a pin name taken on the node gets a number). */
	BLUEPRINTGRAPH_API UEdGraphPin* CreateUserDefinedPin(const FName InPinName, const FEdGraphPinType& InPinType, EEdGraphPinDirection InDesiredDirection,
		bool bUseUniqueName = true);
	BLUEPRINTGRAPH_API void RemoveUserDefinedPinByName(const FName PinName);
	bool UserDefinedPinExists(const FName PinName) const;
	/** The direction user pins take on this node (an entry's are outputs, a result's inputs). */
	virtual EEdGraphPinDirection GetUserPinDirection() const { return EGPD_Output; }
	/** Whether a user pin of that type and direction may be made on the node; the reason in OutErrorMessage when not. */
	virtual bool CanCreateUserDefinedPin(const FEdGraphPinType& InPinType, EEdGraphPinDirection InDesiredDirection, FText& OutErrorMessage) { return false; }
	/**
	 * Makes the node pin of a user pin: in its desired direction (the node's own when it has none), with the user's
	 * default read as the pin's type reads it (an object's path, a text).
	 */
	BLUEPRINTGRAPH_API virtual UEdGraphPin* CreatePinFromUserDefinition(const TSharedPtr<FUserPinInfo> NewPinInfo);

	using UK2Node::PostEditUndo;
	BLUEPRINTGRAPH_API TSharedPtr<ITransactionObjectAnnotation> FactoryTransactionAnnotation(const ETransactionAnnotationCreationMode InCreationMode) const override;
	BLUEPRINTGRAPH_API void PostEditUndo(TSharedPtr<ITransactionObjectAnnotation> TransactionAnnotation) override;
	BLUEPRINTGRAPH_API void ExportCustomProperties(FOutputDevice& Out, uint32 Indent) override;
	BLUEPRINTGRAPH_API void ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn) override;
	/** Adds the objects the user pins' types name (a function parameter's structure or enumeration). */
	BLUEPRINTGRAPH_API void Serialize(FArchive& Ar) override;

protected:
	/** Makes the node pins of the user pins that the node has no pin of that name for. */
	BLUEPRINTGRAPH_API void CreateUserDefinedPins();
};
