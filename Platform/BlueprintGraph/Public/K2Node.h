#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

class FBlueprintActionDatabaseRegistrar;
class FCompilerResultsLog;
class UBlueprint;

/** A record's choices before its list is rebuilt, restored where the record can still be toggled. */
struct FOldOptionalPinSettings
{
	uint8 bOldVisibility : 1;
	uint8 bIsOldOverrideEnabled : 1;
	uint8 bIsOldSetValuePinVisible : 1;
	uint8 bIsOldOverridePinVisible : 1;

	FOldOptionalPinSettings(bool bInOldVisibility, bool bInIsOldOverrideEnabled, bool bInIsOldSetValuePinVisible, bool bInIsOldOverridePinVisible)
		: bOldVisibility(bInOldVisibility), bIsOldOverrideEnabled(bInIsOldOverrideEnabled), bIsOldSetValuePinVisible(bInIsOldSetValuePinVisible),
		  bIsOldOverridePinVisible(bInIsOldOverridePinVisible)
	{
	}
};

/** Whether a member property of a node shows as a pin (the optional pins of anim nodes, struct nodes and Get Class Defaults). */
struct FOptionalPinFromProperty
{
	BLUEPRINTGRAPH_API static UScriptStruct* StaticStruct();

	FName PropertyName;
	FString PropertyFriendlyName;
	FText PropertyTooltip;
	FName CategoryName;
	uint8 bShowPin : 1 = false;
	uint8 bCanToggleVisibility : 1 = false;
	uint8 bPropertyIsCustomized : 1 = false;
	uint8 bHasOverridePin : 1 = false;
	uint8 bIsMarkedForAdvancedDisplay : 1 = false;
	uint8 bIsOverrideEnabled : 1 = true;
	uint8 bIsSetValuePinVisible : 1 = true;
	uint8 bIsOverridePinVisible : 1 = true;

	FOptionalPinFromProperty() = default;
	FOptionalPinFromProperty(FName InPropertyName, bool bInShowPin, bool bInCanToggleVisibility, const FString& InFriendlyName, const FText& InTooltip,
		bool bInPropertyIsCustomized, FName InCategoryName, bool bInHasOverridePin)
		: PropertyName(InPropertyName), PropertyFriendlyName(InFriendlyName), PropertyTooltip(InTooltip), CategoryName(InCategoryName), bShowPin(bInShowPin),
		  bCanToggleVisibility(bInCanToggleVisibility), bPropertyIsCustomized(bInPropertyIsCustomized), bHasOverridePin(bInHasOverridePin)
	{
	}
	bool operator==(const FOptionalPinFromProperty& Other) const
	{
		return PropertyName == Other.PropertyName && PropertyFriendlyName == Other.PropertyFriendlyName && CategoryName == Other.CategoryName
			&& bShowPin == Other.bShowPin && bCanToggleVisibility == Other.bCanToggleVisibility && bPropertyIsCustomized == Other.bPropertyIsCustomized
			&& bHasOverridePin == Other.bHasOverridePin && bIsMarkedForAdvancedDisplay == Other.bIsMarkedForAdvancedDisplay
			&& bIsOverrideEnabled == Other.bIsOverrideEnabled && bIsSetValuePinVisible == Other.bIsSetValuePinVisible
			&& bIsOverridePinVisible == Other.bIsOverridePinVisible;
	}
};

/**
 * Builds a node's optional-pin list from a structure's (or class's) members and makes the pins the list shows.
 * Each node kind says which members are listed and how a new record starts out; the rest is shared.
 */
struct BLUEPRINTGRAPH_API FOptionalPinManager
{
public:
	virtual ~FOptionalPinManager() {}

	/** How a new record starts out: shown and toggleable. */
	virtual void GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const;

	/** Whether the member is listed: anything editable or Blueprint-visible. */
	virtual bool CanTreatPropertyAsOptional(FProperty* TestProperty) const;

	/**
	 * Lists every member of SourceStruct (supers included) that can be treated as optional, each with its friendly
	 * name, tool tip, category, override-pin and advanced flags; a "bOverride_X" flag is left out when X is listed.
	 * Records that can be toggled keep the choices they had.
	 */
	void RebuildPropertyList(TArray<FOptionalPinFromProperty>& Properties, UStruct* SourceStruct);

	/**
	 * Makes a pin, in the list's order, for each shown record (one per element for an array when StructBasePtr is
	 * given), and tells the node kind of each value made a pin or left without one.
	 */
	void CreateVisiblePins(TArray<FOptionalPinFromProperty>& Properties, UStruct* SourceStruct, EEdGraphPinDirection Direction, class UK2Node* TargetNode,
		uint8* StructBasePtr = nullptr, uint8* DefaultsPtr = nullptr);

	/** The node kind's last say on a pin it made. */
	virtual void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex, FProperty* Property = NULL) const {}

protected:
	virtual void PostInitNewPin(UEdGraphPin* Pin, FOptionalPinFromProperty& Record, int32 ArrayIndex, FProperty* Property, uint8* PropertyAddress,
		uint8* DefaultPropertyAddress) const
	{
	}
	virtual void PostRemovedOldPin(FOptionalPinFromProperty& Record, int32 ArrayIndex, FProperty* Property, uint8* PropertyAddress, uint8* DefaultPropertyAddress) const {}
	void RebuildProperty(FProperty* TestProperty, FName CategoryName, TArray<FOptionalPinFromProperty>& Properties, UStruct* SourceStruct,
		TMap<FName, FOldOptionalPinSettings>& OldSettings);
};

/** Base of the nodes of Blueprint graphs. */
class UK2Node : public UEdGraphNode
{
	DECLARE_CLASS_INTRINSIC(UK2Node, UEdGraphNode, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node() { OrphanedPinSaveMode = ESaveOrphanPinMode::SaveAllButExec; }

	/**
	 * Makes the pins again. A new pin that matches an old one takes over its id, links and changed default; an
	 * old pin that matches none is kept as an orphaned pin when it has links (or, as an input, a changed default),
	 * so nothing the user wired is lost silently, and is dropped otherwise.
	 */
	BLUEPRINTGRAPH_API void ReconstructNode() override;
	/** Called once ReconstructNode has wired the new pins (nodes whose pin types follow their links update them). */
	BLUEPRINTGRAPH_API virtual void PostReconstructNode() {}
	/** Makes the pins during ReconstructNode; nodes whose pins depend on what they had override it. */
	BLUEPRINTGRAPH_API virtual void ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins) { AllocateDefaultPins(); }

	/**
	 * Whether the node's self (Target) input may hold several links, each object being called in turn;
	 * bInputAsArray asks whether an array of objects may be wired into it as well.
	 */
	virtual bool AllowMultipleSelfs(bool bInputAsArray) const { return false; }
	/**
	 * Whether the node's own rules refuse a link of MyPin (one of its pins) to OtherPin, whatever their types; OutReason
	 * then says why, for the user.
	 */
	BLUEPRINTGRAPH_API virtual bool IsConnectionDisallowed(const UEdGraphPin* MyPin, const UEdGraphPin* OtherPin, FString& OutReason) const { return false; }
	/** A pure node has no execution pins. */
	virtual bool IsNodePure() const { return false; }
	/** Whether the compile keeps this node as a root when it prunes the nodes nothing leads to. */
	virtual bool IsNodeRootSet() const { return false; }
	/** The Blueprint that holds the node's graph. */
	BLUEPRINTGRAPH_API UBlueprint* GetBlueprint() const;
	/** The class self members are looked up on: the Blueprint's skeleton class, else its generated class. */
	BLUEPRINTGRAPH_API UClass* GetBlueprintClassFromNode() const;
	/**
	 * Makes a pin for each parameter of Function that the node has no pin of that name for: the inputs (by value or by
	 * reference) as outputs on an entry, the outputs as inputs on an exit. Each takes the parameter's type, flags and
	 * its type's default; a function of a Blueprint's class is read from the Blueprint's skeleton class. Returns
	 * whether every parameter had a type a pin can take.
	 */
	bool CreatePinsForFunctionEntryExit(const UFunction* Function, bool bForFunctionEntry);
	BLUEPRINTGRAPH_API UEdGraphPin* GetExecPin() const;
	BLUEPRINTGRAPH_API UEdGraphPin* GetThenPin() const;

	/** Checks made of every node before the Blueprint compiles, before any graph is pruned; a node may mend its own references here. */
	BLUEPRINTGRAPH_API virtual void EarlyValidation(FCompilerResultsLog& MessageLog) const {}

	/** Registers the node spawners through which the editor's menus offer nodes of this class. */
	virtual void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const {}
	/** The menu category the node is listed under, levels separated by "|". */
	virtual FText GetMenuCategory() const { return FText::GetEmpty(); }
	/** K2 nodes belong in graphs whose schema is the K2 schema or derives from it. */
	BLUEPRINTGRAPH_API bool CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const override;

	/**
	 * A pin's links changed: an input that took a link goes back to its autogenerated default (the link feeds it now),
	 * an orphaned pin that lost its last link goes; otherwise the node hears of it in NotifyPinConnectionListChanged.
	 */
	BLUEPRINTGRAPH_API void PinConnectionListChanged(UEdGraphPin* Pin) override;
	/** What a node does when one of its pins' links changed (and the pin is still there). */
	virtual void NotifyPinConnectionListChanged(UEdGraphPin* Pin) {}

protected:
	/** How a pin made anew stands to a pin the node had before. */
	enum ERedirectType
	{
		ERedirectType_None,
		/** Same name, direction and a compatible type: the new pin takes over the old one's links and value. */
		ERedirectType_Name,
	};

	/** Whether NewPin takes over OldPin's links and value when the pins are made again. */
	BLUEPRINTGRAPH_API virtual ERedirectType DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const;

	/**
	 * Splits the new pins as their namesakes among the old pins were split: the same sub-pins (name, type, texts)
	 * follow the parent, which is hidden, so that the old sub-pins hand over their ids, links and values.
	 */
	BLUEPRINTGRAPH_API void RestoreSplitPins(const TArray<UEdGraphPin*>& OldPins);

private:
	/** Whether the node's save mode keeps a pin of that kind once it no longer exists. */
	bool KeepsOrphaned(const UEdGraphPin& Pin) const;
	/** Gives NewParent sub-pins like OldParent's, inserted from InsertIndex on; returns the index after the last. */
	int32 SplitPinLike(UEdGraphPin* NewParent, const UEdGraphPin* OldParent, int32 InsertIndex);
	/** Removes an orphaned sub-pin, and its parent with it when that was orphaned too and has no sub-pins left. */
	void RemoveOrphanedSubPin(UEdGraphPin* SubPin);
};
