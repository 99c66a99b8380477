// The animation tools of the module: Markdown readings of Animation Blueprints for the graph reader and the overview,
// and the state-machine tool.

#include "OrlixAIModule.h"

#include "AnimGraphNode_StateMachineBase.h"
#include "AnimationGraph.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationTools/OrlixAIAnimReadHelpers.h"
#include "AnimationTools/OrlixAIStateMachineActions.h"
#include "GraphTools/OrlixAIEditGraphBatch.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "OrlixAIErrorCodes.h"
#include "ScopedTransaction.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/Skeleton.h"
#include "EdGraph/EdGraph.h"
#include "OrlixAIUtils.h"
#include "Templates/Casts.h"

bool FOrlixAIModule::DescribeAnimGraph(UBlueprint* Blueprint, UEdGraph* Graph, FString& Out)
{
	if (UAnimationStateMachineGraph* StateMachine = Cast<UAnimationStateMachineGraph>(Graph))
	{
		Out += FString::Printf(TEXT("## %s / %s (state machine)\n\n"), *GetNameSafe(Blueprint), *Graph->GetName());
		// The machine is addressed by its path from the anim graph down, as graph lookups take it back.
		FString Address = Graph->GetName();
		TMap<UEdGraph*, FString> GraphPaths;
		OrlixAIUtils::CollectGraphsRecursive(OrlixAIUtils::FindAnimGraph(Blueprint), FString(), GraphPaths);
		if (const FString* Path = GraphPaths.Find(Graph))
		{
			Address = *Path;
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
		TSet<UEdGraphNode*> Visited;
		AnimReadHelpers::WalkPoseTree(Sink, 0, Out, Visited);
	}
	else
	{
		Out += TEXT("(no result/sink node)\n");
	}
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
		if (UAnimationStateMachineGraph* MachineGraph = Machine->EditorStateMachineGraph)
		{
			const FString Path = FString::Printf(TEXT("%s/%s"), *AnimGraph->GetName(), *MachineGraph->GetName());
			Out += FString::Printf(TEXT("\n#### State Machine: %s (path \"%s\")\n"), *MachineGraph->GetName(), *Path);
			AnimReadHelpers::DescribeStateMachine(MachineGraph, Out, Path);
		}
	}
	Out += TEXT("\n");
}

namespace
{
	const TCHAR* const StateMachineActionList = TEXT("Valid actions: get, add_state_machine, add_state, add_conduit, add_state_alias, add_transition, set_transition_properties, set_entry_state, rename_state, delete_state, delete_transition");

	/** Runs one operation that needs the target (found beforehand) and fills Result. */
	bool StateMachineDispatch(FOrlixAIStateMachineBatch& Batch, const FString& Action, const TSharedPtr<FJsonObject>& Operation, FJsonObject& Result)
	{
		auto Is = [&Action](const TCHAR* Name) { return Action.Equals(Name, ESearchCase::IgnoreCase); };
		if (Is(TEXT("get")))
		{
			return OrlixAIStateMachineActions::Get(Batch, Result);
		}
		if (Is(TEXT("add_state")) || Is(TEXT("add_conduit")) || Is(TEXT("add_state_alias")))
		{
			return OrlixAIStateMachineActions::AddStateNode(Batch, Action, *Operation, Result);
		}
		if (Is(TEXT("add_transition")))
		{
			return OrlixAIStateMachineActions::AddTransition(Batch, Operation, Result);
		}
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
		return FOrlixAIEditGraphBatch::Fail(Result, OrlixAIErrorCodes::UnknownAction, FString::Printf(TEXT("Unknown action: %s"), *Action), {StateMachineActionList});
	}

	/** One operation of the batch: its result, or null for an element that is not an object. */
	TSharedPtr<FJsonObject> StateMachineRunOperation(FOrlixAIStateMachineBatch& Batch, const TSharedPtr<FJsonValue>& Element, bool& bOutSucceeded)
	{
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
		Result->SetStringField(TEXT("action"), Action);
		if (Action.Equals(TEXT("add_state_machine"), ESearchCase::IgnoreCase))
		{
			bOutSucceeded = OrlixAIStateMachineActions::AddStateMachine(Batch, *Operation, *Result);
			return Result;
		}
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

bool FOrlixAIModule::HandleManageStateMachine(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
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

	// One undo step for the whole batch; it closes when the handler returns, after the reply.
	const FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "ManageStateMachine", "Orlix: Manage State Machine"));
	Batch.Blueprint->Modify();
	int32 Succeeded = 0;
	int32 Failed = 0;
	TArray<TSharedPtr<FJsonValue>> Results;
	for (const TSharedPtr<FJsonValue>& Element : *Operations)
	{
		bool bSucceeded = false;
		const TSharedPtr<FJsonObject> Result = StateMachineRunOperation(Batch, Element, bSucceeded);
		if (!Result.IsValid())
		{
			continue;
		}
		(bSucceeded ? Succeeded : Failed) += 1;
		Results.Add(MakeShared<FJsonValueObject>(Result));
	}

	const TArray<TSharedPtr<FJsonValue>> Messages = OrlixAICompileAndSaveEditedBlueprint(Batch.Blueprint);
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetNumberField(TEXT("operations_succeeded"), Succeeded);
	Data->SetNumberField(TEXT("operations_failed"), Failed);
	Data->SetArrayField(TEXT("results"), Results);
	Data->SetBoolField(TEXT("compile_success"), Batch.Blueprint->Status != BS_Error);
	Data->SetArrayField(TEXT("compile_messages"), Messages);
	if (!Batch.Address.IsEmpty())
	{
		Data->SetStringField(TEXT("state_machine"), Batch.Address);
	}
	SendSuccess(OnComplete, Data);
	return true;
}
