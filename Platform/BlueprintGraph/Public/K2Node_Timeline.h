#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

class UTimelineTemplate;
struct FTTTrackId;

/**
 * Plays a timeline of its Blueprint: the template named after TimelineName ("<TimelineName>_Template" in
 * UBlueprint::Timelines) gives the node one output per track besides the play controls. Placing the node adds a
 * new timeline; pasting it gives the destination Blueprint a copy of the template the copied node carried
 * (TimelineGuid), or a new one when that template is gone; deleting it removes its timeline.
 */
class UK2Node_Timeline : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Timeline, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_Timeline() = default;

	/** The name of the timeline variable the node plays. */
	FName TimelineName;
	/** The play settings of the template, read when the pins are made (not saved with the node). */
	bool bAutoPlay = false;
	/** The template's identity, set when the node is copied, by which a paste finds the template to copy. */
	FGuid TimelineGuid;
	bool bLoop = false;
	bool bReplicated = false;
	bool bIgnoreTimeDilation = false;

	BLUEPRINTGRAPH_API static const FName PlayPinName;
	BLUEPRINTGRAPH_API static const FName PlayFromStartPinName;
	BLUEPRINTGRAPH_API static const FName StopPinName;
	BLUEPRINTGRAPH_API static const FName ReversePinName;
	BLUEPRINTGRAPH_API static const FName ReverseFromEndPinName;
	BLUEPRINTGRAPH_API static const FName UpdatePinName;
	BLUEPRINTGRAPH_API static const FName FinishedPinName;
	BLUEPRINTGRAPH_API static const FName SetNewTimePinName;
	BLUEPRINTGRAPH_API static const FName NewTimePinName;
	BLUEPRINTGRAPH_API static const FName DirectionPinName;

	BLUEPRINTGRAPH_API UEdGraphPin* GetPlayPin() const { return FindPin(PlayPinName, EGPD_Input); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetUpdatePin() const { return FindPin(UpdatePinName, EGPD_Output); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetFinishedPin() const { return FindPin(FinishedPinName, EGPD_Output); }
	BLUEPRINTGRAPH_API UEdGraphPin* GetDirectionPin() const { return FindPin(DirectionPinName, EGPD_Output); }
	/** The output pin of a track of the timeline. */
	BLUEPRINTGRAPH_API UEdGraphPin* GetTrackPin(const FName TrackName) const { return FindPin(TrackName, EGPD_Output); }

	/** The play controls, then one output per track of the template, in the order the timeline editor lists them. */
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	/** Timelines play in the event graphs of Blueprints of actors. */
	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	/** One entry, "Add Timeline...", which places a node with a new timeline of a free name. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	void PrepareForCopying() override;
	void PostPasteNode() override;
	/** The node's timeline goes with it. */
	void DestroyNode() override;
	/** Renaming the node renames its timeline (see RenameTimeline). */
	void OnRenameNode(const FString& NewName) override;
	/**
	 * Gives the node's timeline a new name: its template and every node that plays it follow. False, with nothing
	 * changed, when the node has no timeline or another member of the Blueprint has the name.
	 */
	BLUEPRINTGRAPH_API bool RenameTimeline(const FString& NewName);

private:
	/** Takes the play settings of the template. */
	void ReadTemplateSettings(const UTimelineTemplate* Template);
	/** The output pin of the track; none for an id that names no track of the template. */
	void CreateTrackPin(const UTimelineTemplate& Template, FTTTrackId TrackId);
};
