// The animation tools of the module: Markdown readings of Animation Blueprints for the graph reader and the overview,
// the state-machine tool and the animation asset tool.

#include "OrlixAIModule.h"

#include "AnimGraphNode_StateMachineBase.h"
#include "Animation/AnimSequenceBase.h"
#include "AnimationTools/OrlixAIAnimAssetActions.h"
#include "AnimationTools/OrlixAIAnimAssetHelpers.h"
#include "OrlixAIBlueprintSave.h"
#include "Server/OrlixAIReplyEnvelope.h"
#include "Server/OrlixAIRequestLimits.h"
#include "AnimationGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationTools/OrlixAIAnimReadHelpers.h"
#include "AnimationTools/OrlixAIStateMachineActions.h"
#include "GraphTools/OrlixAIEditGraphBatch.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFiniteNumbers.h"
#include "ScopedTransaction.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/Skeleton.h"
#include "EdGraph/EdGraph.h"
#include "OrlixAIUtils.h"
#include "Templates/Casts.h"

// Appends the reading of a state machine or pose graph to Out. False means the graph is neither,
// and Out is then untouched. The graph inside a state is an UAnimationGraph as well, so it is read
// as a pose tree.
bool FOrlixAIModule::DescribeAnimGraph(UBlueprint* Blueprint, UEdGraph* Graph, FString& Out)
{
	if (UAnimationStateMachineGraph* StateMachine = Cast<UAnimationStateMachineGraph>(Graph))
	{
		Out += FString::Printf(TEXT("## %s / %s (state machine)\n\n"), *GetNameSafe(Blueprint), *Graph->GetName());
		// The machine is addressed by its path from the anim graph down, as graph lookups take it back.
		FString Address = OrlixAIUtils::GraphPathBelow(OrlixAIUtils::FindAnimGraph(Blueprint), Graph);
		// No path leads from the anim graph to this machine, so its bare name is used as the
		// address.
		if (Address.IsEmpty())
		{
			Address = Graph->GetName();
		}
		AnimReadHelpers::DescribeStateMachine(StateMachine, Out, Address);
		return true;
	}
	if (!Cast<UAnimationGraph>(Graph))
	{
		return false;
	}
	Out += FString::Printf(TEXT("## %s / %s\n\n"), *GetNameSafe(Blueprint), *Graph->GetName());
	if (UEdGraphNode* Sink = AnimReadHelpers::FindSinkNode(Graph))
	{
		Out += TEXT("Pose tree (sink first, inputs indented):\n\n");
		// Filled by the walk, so a node feeding several inputs is expanded once and a loop in the
		// graph cannot run on.
		TSet<UEdGraphNode*> Visited;
		AnimReadHelpers::WalkPoseTree(Sink, 0, Out, Visited);
	}
	else
	{
		Out += TEXT("(no result/sink node)\n");
	}
	// The tree shows what is reached from the sink; this list also names nodes that are not
	// connected to it. Empty entries are counted in the total but not listed, so the total can
	// exceed the lines below.
	Out += FString::Printf(TEXT("\nNodes (%d total)\n"), Graph->Nodes.Num());
	for (const UEdGraphNode* Node : Graph->Nodes)
	{
		if (Node)
		{
			Out += FString::Printf(TEXT("%s: %s\n"), *Node->GetName(), *AnimReadHelpers::NodeTitle(Node));
		}
	}
	return true;
}

// Appends the animation part of a Blueprint overview, and nothing when the Blueprint is not an
// Animation Blueprint. Without an anim graph the part ends after the skeleton line.
void FOrlixAIModule::AppendAnimOverview(UBlueprint* Blueprint, FString& Out)
{
	const UAnimBlueprint* AnimBlueprint = Cast<UAnimBlueprint>(Blueprint);
	if (!AnimBlueprint)
	{
		return;
	}
	Out += TEXT("### Animation\n");
	if (AnimBlueprint->TargetSkeleton)
	{
		Out += FString::Printf(TEXT("- Target Skeleton: %s\n"), *AnimBlueprint->TargetSkeleton->GetPathName());
	}
	else
	{
		Out += TEXT("- Target Skeleton: None (template)\n");
	}
	const UEdGraph* AnimGraph = OrlixAIUtils::FindAnimGraph(Blueprint);
	if (!AnimGraph)
	{
		Out += TEXT("\n");
		return;
	}
	// Gathered before anything is written, because the summary line with their count comes ahead
	// of their descriptions. The search covers nodes lying directly in the anim graph; a machine
	// nested inside a state is not counted.
	TArray<const UAnimGraphNode_StateMachineBase*> Machines;
	for (const UEdGraphNode* Node : AnimGraph->Nodes)
	{
		if (const UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node))
		{
			Machines.Add(Machine);
		}
	}
	Out += FString::Printf(TEXT("- Anim Graph: %s (%d nodes, %d state machine(s))\n"), *AnimGraph->GetName(), AnimGraph->Nodes.Num(), Machines.Num());
	for (const UAnimGraphNode_StateMachineBase* Machine : Machines)
	{
		// A node without an editor graph is in the count above but gets no heading.
		if (UAnimationStateMachineGraph* MachineGraph = Machine->EditorStateMachineGraph)
		{
			// Two parts are enough because the machine lies directly in the anim graph, for
			// example "AnimGraph/Locomotion".
			const FString Path = FString::Printf(TEXT("%s/%s"), *AnimGraph->GetName(), *MachineGraph->GetName());
			Out += FString::Printf(TEXT("\n#### State Machine: %s (path \"%s\")\n"), *MachineGraph->GetName(), *Path);
			AnimReadHelpers::DescribeStateMachine(MachineGraph, Out, Path);
		}
	}
	Out += TEXT("\n");
}

namespace
{
	// Sent as the hint for an unknown action. It is plain text that nothing ties to the dispatch
	// below, so a new action has to be added in both places.
	const TCHAR* const StateMachineActionList = TEXT("Valid actions: get, add_state_machine, add_state, add_conduit, add_state_alias, add_transition, set_transition_properties, set_entry_state, rename_state, delete_state, delete_transition");

	/** Runs one operation that needs the target (found beforehand) and fills Result. */
	bool StateMachineDispatch(FOrlixAIStateMachineBatch& Batch, const FString& Action, const TSharedPtr<FJsonObject>& Operation, FJsonObject& Result)
	{
		auto Is = [&Action](const TCHAR* Name) { return Action.Equals(Name, ESearchCase::IgnoreCase); };
		// Runs of adds keep the state names the batch holds; other actions drop them before they
		// run, since they may rename or remove a state. In add_state, add_state, rename_state,
		// add_state they are dropped once, ahead of the rename.
		if (!Is(TEXT("add_state")) && !Is(TEXT("add_conduit")) && !Is(TEXT("add_state_alias")))
		{
			Batch.ForgetStateNames();
		}
		if (Is(TEXT("get")))
		{
			return OrlixAIStateMachineActions::Get(Batch, Result);
		}
		// One function makes all three node kinds and tells them apart by the action text.
		if (Is(TEXT("add_state")) || Is(TEXT("add_conduit")) || Is(TEXT("add_state_alias")))
		{
			return OrlixAIStateMachineActions::AddStateNode(Batch, Action, *Operation, Result);
		}
		if (Is(TEXT("add_transition")))
		{
			return OrlixAIStateMachineActions::AddTransition(Batch, Operation, Result);
		}
		// Both need an existing transition, so they share one function; the flag selects deletion.
		if (Is(TEXT("set_transition_properties")) || Is(TEXT("delete_transition")))
		{
			return OrlixAIStateMachineActions::EditTransition(Batch, Action, Is(TEXT("delete_transition")), Operation, Result);
		}
		if (Is(TEXT("set_entry_state")))
		{
			return OrlixAIStateMachineActions::SetEntryState(Batch, *Operation, Result);
		}
		if (Is(TEXT("rename_state")))
		{
			return OrlixAIStateMachineActions::RenameState(Batch, *Operation, Result);
		}
		if (Is(TEXT("delete_state")))
		{
			return OrlixAIStateMachineActions::DeleteState(Batch, *Operation, Result);
		}
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::UnknownAction, FString::Printf(TEXT("Unknown action: %s"), *OrlixAIRequestLimits::Quote(Action)), {StateMachineActionList});
	}

	/** One operation of the batch: its result, or null for an element that is not an object. */
	TSharedPtr<FJsonObject> StateMachineRunOperation(FOrlixAIStateMachineBatch& Batch, const TSharedPtr<FJsonValue>& Element, bool& bOutSucceeded)
	{
		// Set first, so that each early return below counts as a failure.
		bOutSucceeded = false;
		const TSharedPtr<FJsonObject> Operation = Element.IsValid() ? Element->AsObject() : nullptr;
		if (!Operation.IsValid())
		{
			return nullptr;
		}
		TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
		const FString Action = FOrlixAIEditGraphBatch::ReadText(*Operation, TEXT("action"));
		if (Action.IsEmpty())
		{
			FOrlixAIEditGraphBatch::Fail(*Result, OrlixAIErrorCodes::MissingField, TEXT("'action' field is required"));
			return Result;
		}
		Result->SetStringField(TEXT("action"), OrlixAIRequestLimits::Quote(Action));
		// The transition settings are floats; the other numbers are integers.
		FString Unstorable;
		// Comes before the target lookup, so an operation refused for its numbers leaves the
		// lookup to the next one.
		if (!OrlixAIFiniteNumbers::NumberFieldsAreStorable(*Operation, {TEXT("crossfade_duration"), TEXT("automatic_rule_trigger_time"), TEXT("min_time_before_reentry")},
				Unstorable))
		{
			FOrlixAIEditGraphBatch::Fail(*Result, OrlixAIErrorCodes::InvalidValue, Unstorable);
			return Result;
		}
		// Handled ahead of the lookup because it runs without an existing machine; otherwise a
		// batch that begins by creating one would fail on its address.
		if (Action.Equals(TEXT("add_state_machine"), ESearchCase::IgnoreCase))
		{
			// This path does not pass through StateMachineDispatch, which drops the names for the
			// other actions.
			Batch.ForgetStateNames();
			bOutSucceeded = OrlixAIStateMachineActions::AddStateMachine(Batch, *Operation, *Result);
			return Result;
		}
		// The target is looked up once, by the first operation that needs it, and kept in the
		// batch. This relies on LookUpTarget setting bTargetLookedUp on failure too. With a wrong
		// address and three add_state operations, the first result carries the error, the other
		// two just "success": false, and all three count as failed.
		if (!Batch.bTargetLookedUp)
		{
			if (!OrlixAIStateMachineActions::LookUpTarget(Batch, *Result))
			{
				return Result;
			}
		}
		else if (!Batch.Target)
		{
			// The lookup failed on an earlier operation: this one is passed over.
			Result->SetBoolField(TEXT("success"), false);
			return Result;
		}
		bOutSucceeded = StateMachineDispatch(Batch, Action, Operation, *Result);
		return Result;
	}
}

// Handles one request: checks, a transaction around all operations, one compile and save, one
// reply. It returns true on errors too, because that tells the HTTP router the request was
// handled; the outcome goes through OnComplete.
bool FOrlixAIModule::HandleManageStateMachine(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
	// Both calls get OnComplete and send their own error reply, so nothing more is sent here.
	if (!Tool.ReadArguments(Request, OnComplete) || !Tool.ResolveBlueprint(OnComplete))
	{
		return true;
	}
	const TSharedPtr<FJsonObject>& Args = Tool.Args;
	const FString& BlueprintText = Tool.BlueprintText;
	UBlueprint* Blueprint = Tool.Blueprint;
	FOrlixAIStateMachineBatch Batch;
	Batch.Blueprint = Cast<UAnimBlueprint>(Blueprint);
	if (!Batch.Blueprint)
	{
		SendError(OnComplete, TEXT("ANIM_BP_REQUIRED"),
			FString::Printf(TEXT("manage_state_machine only applies to Animation Blueprints; '%s' is a %s"), *BlueprintText, *Blueprint->GetClass()->GetName()),
			{TEXT("Use this tool on a UAnimBlueprint asset (an Animation Blueprint).")});
		return true;
	}
	// "graph" is read when "state_machine" is absent or is not text. An empty "state_machine"
	// counts as given and keeps "graph" from being used.
	if (!Args->TryGetStringField(TEXT("state_machine"), Batch.RequestAddress))
	{
		Args->TryGetStringField(TEXT("graph"), Batch.RequestAddress);
	}
	const TArray<TSharedPtr<FJsonValue>>* Operations = nullptr;
	if (!Args->TryGetArrayField(TEXT("operations"), Operations) || Operations->IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'operations' must be a non-empty array"));
		return true;
	}
	// Two limits: the number of operations, and the length of the "aliased_states" list within
	// each. Both are checked before the transaction opens, so a refused request leaves no undo
	// step.
	if (!OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyOperations, TEXT("operations"), Operations->Num(), OrlixAIRequestLimits::MaxStateMachineOperations)
		|| !OrlixAIRequestLimits::CheckOperationLists(OnComplete, *Operations, {TEXT("aliased_states")}, OrlixAIRequestLimits::MaxAliasedStates))
	{
		return true;
	}

	// One undo step for the whole batch; it closes when the handler returns, after the reply.
	const FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "ManageStateMachine", "Orlix: Manage State Machine"));
	// Records the Blueprint in the transaction, so it has to come before the first edit.
	Batch.Blueprint->Modify();
	int32 Succeeded = 0;
	int32 Failed = 0;
	OrlixAIRequestLimits::FListedResults Results;
	// Operations run in order and a failed one does not stop the rest; later ones see what earlier
	// ones changed.
	for (const TSharedPtr<FJsonValue>& Element : *Operations)
	{
		bool bSucceeded = false;
		const TSharedPtr<FJsonObject> Result = StateMachineRunOperation(Batch, Element, bSucceeded);
		// A skipped element counts on neither side, so the two totals can add up to less than the
		// number of elements sent.
		if (!Result.IsValid())
		{
			continue;
		}
		(bSucceeded ? Succeeded : Failed) += 1;
		Results.Add(Result.ToSharedRef());
	}

	TArray<TSharedPtr<FJsonValue>> Messages;
	FString SaveError;
	// Runs once for the whole batch, even when it held nothing but "get" or every operation
	// failed. If it fails, the reply is the error alone: the results of the operations are not
	// sent, and the edits are not rolled back here.
	if (!OrlixAICompileAndSaveEditedBlueprint(Batch.Blueprint, Messages, SaveError))
	{
		SendUnsavedChangeError(OnComplete, SaveError);
		return true;
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetNumberField(TEXT("operations_succeeded"), Succeeded);
	Data->SetNumberField(TEXT("operations_failed"), Failed);
	Results.WriteTo(*Data, TEXT("results"));
	// Read after the compile above. A compile error does not fail the request: the reply is still
	// a success, with this field false and the details in the messages. Warnings alone leave it
	// true.
	Data->SetBoolField(TEXT("compile_success"), Batch.Blueprint->Status != BS_Error);
	Data->SetArrayField(TEXT("compile_messages"), Messages);
	// Left out when no operation gave the batch a machine address.
	if (!Batch.Address.IsEmpty())
	{
		Data->SetStringField(TEXT("state_machine"), Batch.Address);
	}
	SendSuccess(OnComplete, Data);
	return true;
}

namespace
{
	// The kind of asset an action needs, as tested by AnimAssetWrongKind. None fits whatever asset
	// Classify accepted.
	enum class EAnimAssetGroup : uint8
	{
		None,
		Montage,
		Notify,
		BlendSpace,
	};

	using FAnimAssetAction = bool (*)(FOrlixAIAnimAssetBatch&, const FJsonObject&, FJsonObject&);

	// One row of the action table. A new action needs its row there and nothing else in the
	// dispatch, unless it has its own rule about kinds.
	struct FAnimAssetActionEntry
	{
		const TCHAR* Name;
		EAnimAssetGroup Group;
		// Null marks an action that only reads; AnimAssetRunOperation then answers with the
		// asset's description.
		FAnimAssetAction Run;
	};

	/** The actions in the order they are matched; "get" has no group and no edit. */
	const FAnimAssetActionEntry AnimAssetActionTable[] = {
		{TEXT("get"), EAnimAssetGroup::None, nullptr},
		{TEXT("add_slot_track"), EAnimAssetGroup::Montage, &OrlixAIAnimAssetActions::AddSlotTrack},
		{TEXT("add_segment"), EAnimAssetGroup::Montage, &OrlixAIAnimAssetActions::AddSegment},
		{TEXT("remove_segment"), EAnimAssetGroup::Montage, &OrlixAIAnimAssetActions::RemoveSegment},
		{TEXT("add_section"), EAnimAssetGroup::Montage, &OrlixAIAnimAssetActions::AddSection},
		{TEXT("set_section_next"), EAnimAssetGroup::Montage, &OrlixAIAnimAssetActions::SetSectionNext},
		{TEXT("remove_section"), EAnimAssetGroup::Montage, &OrlixAIAnimAssetActions::RemoveSection},
		{TEXT("set_sync_group"), EAnimAssetGroup::Montage, &OrlixAIAnimAssetActions::SetSyncGroup},
		{TEXT("add_notify"), EAnimAssetGroup::Notify, &OrlixAIAnimAssetActions::AddNotify},
		{TEXT("remove_notify"), EAnimAssetGroup::Notify, &OrlixAIAnimAssetActions::RemoveNotify},
		{TEXT("set_axis"), EAnimAssetGroup::BlendSpace, &OrlixAIAnimAssetActions::SetAxis},
		{TEXT("add_sample"), EAnimAssetGroup::BlendSpace, &OrlixAIAnimAssetActions::AddSample},
		{TEXT("edit_sample"), EAnimAssetGroup::BlendSpace, &OrlixAIAnimAssetActions::EditSample},
		{TEXT("remove_sample"), EAnimAssetGroup::BlendSpace, &OrlixAIAnimAssetActions::RemoveSample},
	};

	/** Empty when the asset's kind takes the action, else the WRONG_ASSET_TYPE message. */
	FString AnimAssetWrongKind(const FOrlixAIAnimAssetBatch& Batch, const FAnimAssetActionEntry& Entry, const FString& Action)
	{
		const FString ClassName = Batch.Asset->GetClass()->GetName();
		switch (Entry.Group)
		{
		case EAnimAssetGroup::Montage:
		{
			// The two segment actions are the exception in this group: they also take a composite.
			// They are recognised by function, not by name. On a composite, add_segment passes and
			// add_section is refused.
			const bool bTrackAction = Entry.Run == &OrlixAIAnimAssetActions::AddSegment || Entry.Run == &OrlixAIAnimAssetActions::RemoveSegment;
			const bool bAccepted = Batch.Montage || (bTrackAction && Batch.Composite);
			return bAccepted ? FString() : FString::Printf(TEXT("'%s' applies to a montage (this asset is a %s)"), *Action, *ClassName);
		}
		case EAnimAssetGroup::Notify:
			// SequenceBase is set for composites too, so they are accepted here although the
			// message does not name them.
			return Batch.SequenceBase ? FString() : FString(TEXT("notify ops apply to anim sequences and montages"));
		case EAnimAssetGroup::BlendSpace:
			return Batch.BlendSpace ? FString() : FString::Printf(TEXT("'%s' applies to a blend space (this asset is a %s)"), *Action, *ClassName);
		// Reached by "get", which fits each supported kind.
		default:
			return FString();
		}
	}

	/** Runs one operation into Result; true when it succeeded. */
	bool AnimAssetRunOperation(FOrlixAIAnimAssetBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		FString Action;
		// A missing action leaves the text empty. That matches no row, so it is reported as an
		// unknown action, whereas the state-machine tool reports a missing field.
		Operation.TryGetStringField(TEXT("action"), Action);
		Result.SetStringField(TEXT("action"), OrlixAIRequestLimits::Quote(Action));
		const FAnimAssetActionEntry* Entry = nullptr;
		for (const FAnimAssetActionEntry& Candidate : AnimAssetActionTable)
		{
			if (Action.Equals(Candidate.Name, ESearchCase::IgnoreCase))
			{
				Entry = &Candidate;
				break;
			}
		}
		if (!Entry)
		{
			OrlixAIReplyEnvelope::WriteOperationFailure(Result, OrlixAIErrorCodes::UnknownAction, FString::Printf(TEXT("Unknown action: '%s'"), *OrlixAIRequestLimits::Quote(Action)), {});
			return false;
		}
		// Must come before Run: the actions use the batch's Montage, BlendSpace or SequenceBase on
		// the understanding that the kind has been checked.
		const FString WrongKind = AnimAssetWrongKind(Batch, *Entry, Action);
		if (!WrongKind.IsEmpty())
		{
			OrlixAIReplyEnvelope::WriteOperationFailure(Result, OrlixAIErrorCodes::WrongAssetType, WrongKind, {});
			return false;
		}
		// Times, rates, axis ranges and sample points are floats; the other numbers are integers.
		FString Unstorable;
		// Refused before the action runs, so a number that cannot be stored changes nothing in the
		// asset.
		if (!OrlixAIFiniteNumbers::NumberFieldsAreStorable(Operation,
				{TEXT("start_time"), TEXT("end_time"), TEXT("play_rate"), TEXT("time"), TEXT("duration"), TEXT("min"), TEXT("max"), TEXT("x"), TEXT("y")}, Unstorable))
		{
			OrlixAIReplyEnvelope::WriteOperationFailure(Result, OrlixAIErrorCodes::InvalidValue, Unstorable, {});
			return false;
		}
		// The description shows the edits of earlier operations in this batch, but not the work of
		// AnimAssetFinishBatch: notifies may still be unsorted and the length not yet fitted to
		// the tracks. Notify indexes read here can therefore differ from those of a later request.
		if (!Entry->Run)
		{
			Result.SetBoolField(TEXT("success"), true);
			Result.SetObjectField(TEXT("structure"), AnimAssetHelpers::DescribeAsset(Batch.Asset));
			return true;
		}
		return Entry->Run(Batch, Operation, Result);
	}

	/** After the batch: notifies in order, and an edited asset marked changed and saved (false, with OutSaveError, when that save failed). */
	bool AnimAssetFinishBatch(FOrlixAIAnimAssetBatch& Batch, FString& OutSaveError)
	{
		// Done once after the last operation, so that this sorting does not shift the notify
		// indexes which operations of the same batch refer to.
		if (Batch.SequenceBase && Batch.bNotifiesChanged)
		{
			Batch.SequenceBase->SortNotifies();
			Batch.SequenceBase->RefreshCacheData();
		}
		// A batch of reads or failed edits leaves bChanged false, so the asset is neither marked
		// dirty nor saved.
		if (Batch.bChanged)
		{
			// Comes first because it can change the length and move sections and notifies; the
			// change notification and the save below then work with the final values.
			OrlixAIAnimAssetActions::FitLengthToTracks(Batch);
			Batch.Asset->PostEditChange();
			Batch.Asset->MarkPackageDirty();
			// The result of the save is the result of the whole function; an unedited batch
			// returns true without saving.
			return AutoSaveAsset(Batch.Asset, OutSaveError);
		}
		return true;
	}
}

// Follows the course of HandleManageStateMachine for a single asset: it returns true on each path,
// and the first failed check sends its error and ends the request before the transaction opens.
bool FOrlixAIModule::HandleManageAnimation(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Request body must be valid JSON"));
		return true;
	}
	FString AssetPath;
	if (!Args->TryGetStringField(TEXT("asset"), AssetPath) || AssetPath.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'asset' field is required"));
		return true;
	}
	// Loaded as a plain UObject, so an existing asset of the wrong kind gets the clearer "does not
	// support" reply with its class, not "not found".
	UObject* Asset = StaticLoadObject(UObject::StaticClass(), nullptr, *AssetPath);
	if (!Asset)
	{
		SendError(OnComplete, OrlixAIErrorCodes::AssetNotFound, FString::Printf(TEXT("Animation asset not found: %s"), *AssetPath),
			{TEXT("Pass the full path to a montage, composite, anim sequence, or blend space."), TEXT("Create it first with create_asset.")});
		return true;
	}
	FOrlixAIAnimAssetBatch Batch;
	// Fills the kind pointers that the checks and actions rely on, so no operation may run before
	// it.
	if (!Batch.Classify(Asset))
	{
		SendError(OnComplete, OrlixAIErrorCodes::UnsupportedAsset,
			FString::Printf(TEXT("manage_animation does not support '%s' (a %s)"), *AssetPath, *Asset->GetClass()->GetName()),
			{TEXT("Supported: AnimMontage, AnimComposite, AnimSequence, BlendSpace (and 1D / aim offset variants).")});
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* Operations = nullptr;
	if (!Args->TryGetArrayField(TEXT("operations"), Operations) || Operations->IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'operations' must be a non-empty array"));
		return true;
	}
	if (!OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyOperations, TEXT("operations"), Operations->Num(), OrlixAIRequestLimits::MaxOperations))
	{
		return true;
	}

	// One undo step for the whole batch; it closes when the handler returns, after the reply.
	const FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "ManageAnimation", "Orlix: Manage Animation"));
	// Records the asset for undo, so it has to come before the first action.
	Asset->Modify();
	int32 Succeeded = 0;
	int32 Failed = 0;
	OrlixAIRequestLimits::FListedResults Results;
	for (const TSharedPtr<FJsonValue>& Element : *Operations)
	{
		// The type is tested before AsObject is called. Elements that are not objects are skipped
		// and appear neither in the counts nor in the results.
		const TSharedPtr<FJsonObject> Operation = Element.IsValid() && Element->Type == EJson::Object ? Element->AsObject() : nullptr;
		if (!Operation.IsValid())
		{
			continue;
		}
		TSharedRef<FJsonObject> Result = MakeShared<FJsonObject>();
		(AnimAssetRunOperation(Batch, *Operation, *Result) ? Succeeded : Failed) += 1;
		Results.Add(Result);
	}
	FString SaveError;
	// Reached after all operations have run. When the save fails, the error replaces the results,
	// and the edits are not undone here.
	if (!AnimAssetFinishBatch(Batch, SaveError))
	{
		SendUnsavedChangeError(OnComplete, SaveError);
		return true;
	}

	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	// The loaded object's own path, which can differ from the text the request sent.
	Data->SetStringField(TEXT("asset"), Asset->GetPathName());
	Data->SetNumberField(TEXT("operations_succeeded"), Succeeded);
	Data->SetNumberField(TEXT("operations_failed"), Failed);
	Results.WriteTo(*Data, TEXT("results"));
	SendSuccess(OnComplete, Data);
	return true;
}
