#pragma once

#include "CoreMinimal.h"
#include "Logging/TokenizedMessage.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

class FCompilerResultsLog;
class UEdGraph;
class UEdGraphPin;
class UEdGraphSchema;
struct FEdGraphPinType;

/** The type of a map's value: a pin type without a container. */
struct FEdGraphTerminalType
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FEdGraphTerminalType() {}

	FName TerminalCategory;
	FName TerminalSubCategory;
	TWeakObjectPtr<UObject> TerminalSubCategoryObject;
	bool bTerminalIsConst = false;
	bool bTerminalIsWeakPointer = false;
	bool bTerminalIsUObjectWrapper = false;

	ENGINE_API static FEdGraphTerminalType FromPinType(const FEdGraphPinType& PinType);
	bool operator==(const FEdGraphTerminalType& Other) const;
};

enum EEdGraphPinDirection : int
{
	EGPD_Input,
	EGPD_Output,
	EGPD_MAX,
};

enum class EPinContainerType : uint8
{
	None,
	Array,
	Set,
	Map,
};

namespace ENodeTitleType
{
	enum Type
	{
		FullTitle,
		MenuTitle,
		ListView,
		EditableTitle,
		MAX_TitleTypes,
	};
}

namespace ENodeAdvancedPins
{
	enum Type
	{
		NoPins,
		Shown,
		Hidden,
	};
}

enum class ENodeEnabledState : uint8
{
	Enabled,
	Disabled,
	DevelopmentOnly,
};

/** Which pins a node made again keeps, orphaned, when they no longer exist but hold links or a value of their own. */
enum class ESaveOrphanPinMode : uint8
{
	SaveNone,
	SaveAll,
	SaveAllButExec
};

/** Options of UEdGraphNode::CreatePin. */
struct FCreatePinParams
{
	EPinContainerType ContainerType = EPinContainerType::None;
	bool bIsReference = false;
	bool bIsConst = false;
	int32 Index = INDEX_NONE;
	FEdGraphTerminalType ValueTerminalType;
};

/**
 * A node of an editor graph: position, size, comment, enabled state and pins. Subclasses make their pins
 * in AllocateDefaultPins from their own properties; ReconstructNode makes them again and keeps the links
 * and defaults of pins that still exist (same name and direction).
 *
 * Pins live outside the reflected properties: an undo step keeps them through the node's transaction
 * annotation, and the saved package keeps them as "CustomProperties Pin (...)" lines.
 */
class UEdGraphNode : public UObject
{
	DECLARE_CLASS_INTRINSIC(UEdGraphNode, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UEdGraphNode() = default;
	ENGINE_API ~UEdGraphNode() override;

	TArray<UEdGraphPin*> Pins;
	int32 NodePosX = 0;
	int32 NodePosY = 0;
	int32 NodeWidth = 0;
	int32 NodeHeight = 0;
	TEnumAsByte<ENodeAdvancedPins::Type> AdvancedPinDisplay = ENodeAdvancedPins::NoPins;

private:
	ENodeEnabledState EnabledState = ENodeEnabledState::Enabled;
	uint8 bUserSetEnabledState : 1 = false;

public:
	uint8 bCommentBubblePinned : 1 = false;
	uint8 bCommentBubbleVisible : 1 = false;
	uint8 bCommentBubbleMakeVisible : 1 = false;
	uint8 bCanRenameNode : 1 = false;
	FString NodeComment;
	FGuid NodeGuid;
	/** What the last compile reported on the node: the message severity (EMessageSeverity) and text. */
	uint8 bHasCompilerMessage : 1 = false;
	int32 ErrorType = EMessageSeverity::Info;
	FString ErrorMsg;
	/** Lowers the node's message flag; the text stays until the next compile writes its own. */
	void ClearCompilerMessage() { bHasCompilerMessage = false; }

	// Pins.
	virtual void AllocateDefaultPins() {}
	/**
	 * Makes the pins again from the node's current settings, keeping links and defaults of pins that remain. The kinds
	 * of node whose pins follow their settings (Blueprint nodes, material nodes) do so; the others keep their pins.
	 */
	virtual void ReconstructNode() {}
	ENGINE_API UEdGraphPin* CreatePin(EEdGraphPinDirection Dir, const FName PinCategory, const FName PinName, const FCreatePinParams& PinParams = FCreatePinParams());
	ENGINE_API UEdGraphPin* CreatePin(EEdGraphPinDirection Dir, const FName PinCategory, const FName PinSubCategory, const FName PinName,
		const FCreatePinParams& PinParams = FCreatePinParams());
	ENGINE_API UEdGraphPin* CreatePin(EEdGraphPinDirection Dir, const FName PinCategory, UObject* PinSubCategoryObject, const FName PinName,
		const FCreatePinParams& PinParams = FCreatePinParams());
	ENGINE_API UEdGraphPin* CreatePin(EEdGraphPinDirection Dir, const FName PinCategory, const FName PinSubCategory, UObject* PinSubCategoryObject, const FName PinName,
		const FCreatePinParams& PinParams = FCreatePinParams());
	ENGINE_API UEdGraphPin* CreatePin(EEdGraphPinDirection Dir, const FEdGraphPinType& InPinType, const FName PinName, int32 Index = INDEX_NONE);
	/** The first pin of that name (ignoring case) and direction (any with EGPD_MAX). */
	ENGINE_API UEdGraphPin* FindPin(const FName PinName, const EEdGraphPinDirection Direction = EGPD_MAX) const;
	UEdGraphPin* FindPin(const FString& PinName, const EEdGraphPinDirection Direction = EGPD_MAX) const { return FindPin(FName(*PinName), Direction); }
	ENGINE_API UEdGraphPin* FindPin(const TCHAR* PinName, const EEdGraphPinDirection Direction = EGPD_MAX) const { return FindPin(FName(PinName), Direction); }
	ENGINE_API UEdGraphPin* FindPinChecked(const FName PinName, const EEdGraphPinDirection Direction = EGPD_MAX) const;
	ENGINE_API UEdGraphPin* FindPinById(const FGuid PinId) const;
	/** Breaks the pin's links and takes it off the node; true when it was a pin of this node. */
	ENGINE_API bool RemovePin(UEdGraphPin* Pin);
	ENGINE_API void BreakAllNodeLinks(bool bAlwaysMarkDirty = true);
	/** Whether the node names its pins itself (GetPinNameOverride) rather than by their names. */
	virtual bool ShouldOverridePinNames() const { return false; }
	/** The name the node shows for the pin, where ShouldOverridePinNames. */
	virtual FText GetPinNameOverride(const UEdGraphPin& Pin) const { return FText::GetEmpty(); }

	// Identity and state.
	ENGINE_API UEdGraph* GetGraph() const;
	ENGINE_API const UEdGraphSchema* GetSchema() const;
	ENGINE_API void CreateNewGuid();
	/** Moves the node onto the grid of that size, down and to the left. */
	ENGINE_API void SnapToGrid(uint32 GridSnapSize);
	ENGINE_API virtual FText GetNodeTitle(ENodeTitleType::Type TitleType) const;
	ENGINE_API virtual FText GetTooltipText() const { return FText::GetEmpty(); }
	/** Further words under which the editor's menus find the node: by default its class's "Keywords" metadata. */
	ENGINE_API virtual FText GetKeywords() const;
	/** Whether a node of this kind may be placed in the graph (its schema and graph kind allow it); by default the schema decides. */
	ENGINE_API virtual bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const;
	/** Whether a node of this class may live in graphs of that schema; a paste asks the class default before it makes the node. */
	virtual bool CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const { return true; }
	/** Whether copies of nodes of this class may be made (a paste asks the class default). */
	ENGINE_API virtual bool CanDuplicateNode() const;
	/** Whether the pasted node may stay in TargetGraph. */
	virtual bool CanPasteHere(const UEdGraph* TargetGraph) const { return IsCompatibleWithGraph(TargetGraph); }
	ENodeEnabledState GetDesiredEnabledState() const { return EnabledState; }
	ENGINE_API void SetEnabledState(ENodeEnabledState NewState, bool bUserAction = true);
	bool IsNodeEnabled() const { return EnabledState == ENodeEnabledState::Enabled; }
	/** Disables a node the editor placed for the user to start from, with a comment that says so. */
	ENGINE_API void MakeAutomaticallyPlacedGhostNode();
	ENGINE_API bool IsAutomaticallyPlacedGhostNode() const;
	ENGINE_API virtual bool CanUserDeleteNode() const;
	/** Whether the user may move the node's pins in and out of its advanced view: a pin made again then keeps the choice. */
	virtual bool CanUserEditPinAdvancedViewFlag() const { return false; }
	/** Reports what is wrong with the node itself while its Blueprint compiles (the compiler checks links and references). */
	virtual void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const {}
	ENGINE_API bool GetCanRenameNode() const { return bCanRenameNode; }
	virtual void OnRenameNode(const FString& NewName) {}

	// Life cycle.
	virtual void PostPlacedNewNode() {}
	/** Called on a pasted node once every pasted node has its pins and links, before it is reconstructed. */
	virtual void PostPasteNode() {}
	/** Called by the editor's copy command on each selected node before the selection is exported as text. */
	virtual void PrepareForCopying() {}
	/** Takes the node out of its graph (breaking its links); the object stays for undo. */
	ENGINE_API virtual void DestroyNode();
	virtual void PinConnectionListChanged(UEdGraphPin* Pin) {}
	virtual void PinDefaultValueChanged(UEdGraphPin* Pin) {}
	virtual void NodeConnectionListChanged() {}

	// Undo, saving and garbage collection of the pins.
	ENGINE_API void ExportCustomProperties(FOutputDevice& Out, uint32 Indent) override;
	ENGINE_API void ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn) override;
	ENGINE_API void AddReferencedObjects(FReferenceCollector& Collector) override;
	/** Adds the objects the pins' types name, which the pins' text holds; a transacting archive takes the pins whole. */
	ENGINE_API void Serialize(FArchive& Ar) override;

protected:
	/** Which vanished pins the node keeps when it is made again. */
	ESaveOrphanPinMode OrphanedPinSaveMode = ESaveOrphanPinMode::SaveNone;

private:
	friend class UEdGraphPin;
	/** Pins taken off the node; freed with it. */
	TArray<UEdGraphPin*> TrashedPins;
};
