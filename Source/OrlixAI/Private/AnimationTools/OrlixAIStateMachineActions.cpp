/*
 * Carries out JSON operations on one animation state machine graph: creating the machine, listing
 * it, and adding, editing, renaming or deleting its states and transitions. LookUpTarget resolves
 * the request's address into Batch.Target and Batch.Address, or AddStateMachine sets both to the
 * machine it just made; the other handlers dereference Target unchecked, so one of these must have
 * succeeded first. A handler reads its fields from the operation, resolves names to nodes, edits
 * the graph, then fills Result and returns true, or writes an error code with a message and
 * returns the failure. Batch.Address is the prefix of the graph addresses handed back, and
 * Batch.StateNames caches names for the duplicate check made when adding states.
 */
#include "AnimationTools/OrlixAIStateMachineActions.h"

#include "AnimGraphNode_StateMachine.h"
#include "AnimStateAliasNode.h"
#include "AnimStateConduitNode.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "AlphaBlend.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationGraph.h"
#include "AnimationStateGraph.h"
#include "AnimationStateGraphSchema.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationTools/OrlixAIAnimReadHelpers.h"
#include "AnimationTools/OrlixAIStateMachineHelpers.h"
#include "GraphTools/OrlixAIEditGraphBatch.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Misc/Guid.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIUtils.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"

namespace
{
	// Failure codes local to these handlers, written into Result in the same way as the shared
	// ones in OrlixAIErrorCodes.
	const TCHAR* const StateMachineStateNotFound = TEXT("STATE_NOT_FOUND");
	const TCHAR* const StateMachineStateExists = TEXT("STATE_EXISTS");
	const TCHAR* const StateMachineCreateFailed = TEXT("CREATE_FAILED");
	const TCHAR* const StateMachineTransitionNotFound = TEXT("TRANSITION_NOT_FOUND");
	const TCHAR* const StateMachineRenameFailed = TEXT("RENAME_FAILED");

	// Returns the batch helper's own result, so that a handler can write the failure and leave in
	// one return statement.
	bool StateMachineFail(FJsonObject& Result, const TCHAR* ErrorCode, const FString& Message, const TArray<FString>& Suggestions = {})
	{
		return FOrlixAIEditGraphBatch::Fail(Result, ErrorCode, Message, Suggestions);
	}

	// Handlers test the returned text for emptiness to detect a required field that was not given.
	FString StateMachineText(const FJsonObject& Operation, const TCHAR* Field)
	{
		return FOrlixAIEditGraphBatch::ReadText(Operation, Field);
	}

	/** The path of Graph from the Blueprint's anim graph; empty when it is not below it. */
	FString StateMachinePathFromAnimGraph(UBlueprint* Blueprint, UEdGraph* Graph)
	{
		return OrlixAIUtils::GraphPathBelow(OrlixAIUtils::FindAnimGraph(Blueprint), Graph);
	}

	/**
	 * Places a new node as the editor's new-state action does, without the action's structural mark of the Blueprint
	 * (which regenerates its skeleton class, longer the more the machine holds): the batch marks and compiles once at its end.
	 */
	template <typename NodeType>
	NodeType* StateMachineSpawnNode(UAnimationStateMachineGraph* Graph)
	{
		// Modify comes before AddNode so that an open transaction records the node list as it was;
		// called afterwards, undo would restore a graph that still holds the node.
		Graph->Modify();
		NodeType* Node = NewObject<NodeType>(Graph, NAME_None, RF_Transactional);
		Graph->AddNode(Node, true, false);
		// A node made with NewObject has no GUID of its own yet, and graph nodes are identified by
		// it.
		Node->CreateNewGuid();
		// For conduits and transitions the engine's placement hook also makes the bound graph (the
		// rule). The code that follows a spawn counts on that graph when it names a conduit or
		// reports a transition's address.
		Node->PostPlacedNewNode();
		Node->AllocateDefaultPins();
		return Node;
	}

	/**
	 * A new state whose graph is made with its name, as the editor's placement of a state makes it (its graph, the
	 * graph's result node, the graph among the machine's sub-graphs) but for the name: the placement looks for a free
	 * one with a validator that gathers the name of every state of the machine, which the batch has done once for
	 * the run (Name is free). Not marked structurally modified either, as StateMachineSpawnNode.
	 */
	UAnimStateNode* StateMachineSpawnNamedState(UAnimationStateMachineGraph* Graph, const FString& Name)
	{
		Graph->Modify();
		UAnimStateNode* Node = NewObject<UAnimStateNode>(Graph, NAME_None, RF_Transactional);
		Graph->AddNode(Node, true, false);
		Node->CreateNewGuid();
		// The graph's outer is the brand-new node, so its name can't collide with another state's
		// graph object. That is also why uniqueness within the machine has to be checked by name
		// before this function is called. PostPlacedNewNode isn't called here: it would make a
		// graph of its own and replace this one.
		Node->BoundGraph = FBlueprintEditorUtils::CreateNewGraph(Node, FName(*Name), UAnimationStateGraph::StaticClass(), UAnimationStateGraphSchema::StaticClass());
		// The schema fills the graph with its default nodes, among them the result node that gives
		// the state its output pose; without this step the state would open as an empty graph.
		Node->BoundGraph->GetSchema()->CreateDefaultNodesForGraph(*Node->BoundGraph);
		// Graph searches walk down through SubGraphs, so a bound graph missing from this list
		// wouldn't be reached from its machine.
		Graph->SubGraphs.Add(Node->BoundGraph);
		Node->AllocateDefaultPins();
		return Node;
	}

	/** Whether a state, conduit, alias or transition of the batch's target has the name (case ignored). */
	bool StateMachineIsNameTaken(FOrlixAIStateMachineBatch& Batch, const FString& Name)
	{
		// The nodes are walked once per batch, on the first check; later checks only query the
		// cached names. AddStateNode therefore has to add each name it uses itself, since the walk
		// isn't repeated.
		if (!Batch.bStateNamesGathered)
		{
			for (UEdGraphNode* Node : Batch.Target->Nodes)
			{
				if (const UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node))
				{
					// Names are stored and queried in lower case, so "walk" is reported as taken
					// when the machine already has "Walk".
					Batch.StateNames.Add(State->GetStateName().ToLower());
				}
			}
			Batch.bStateNamesGathered = true;
		}
		return Batch.StateNames.Contains(Name.ToLower());
	}

	/**
	 * Names a node made by this batch. A state or conduit is named by its own new graph, renamed in place as the
	 * editor's graph rename does, but without that rename's structural mark (the batch's end marks once); an alias
	 * takes the name through its own rename.
	 */
	void StateMachineNameNewNode(UAnimStateNodeBase* Node, const FString& Name)
	{
		// A conduit arrives here with the default name its placement gave it. Its state name is
		// the name of its bound graph, so renaming the graph object within the same outer renames
		// the conduit. An alias has no bound graph and falls through to OnRenameNode.
		if (UEdGraph* Bound = Node->GetBoundGraph())
		{
			Bound->Rename(*Name, Bound->GetOuter(), REN_DontCreateRedirectors);
			return;
		}
		Node->OnRenameNode(Name);
	}

	/**
	 * The transitions a "transition" text names: the node of that name; else those whose rule address, as get lists it
	 * (with or without the machine's address in front), is the text. "Idle->Walk" names every transition from Idle to
	 * Walk; "Idle->Walk#2" the second of several.
	 */
	TArray<UAnimStateTransitionNode*> StateMachineTransitionsNamed(const FOrlixAIStateMachineBatch& Batch, const FString& Name)
	{
		// The complete list is needed even to test one transition, because the number in an
		// address depends on which other transitions join the same two states.
		const TArray<UAnimStateTransitionNode*> All = StateMachineHelpers::AllTransitions(Batch.Target);
		for (UAnimStateTransitionNode* Transition : All)
		{
			// A match on the node's object name wins outright and returns a single transition,
			// before the text is considered as an address.
			if (Transition->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return {Transition};
			}
		}
		FString Endpoint = Name;
		// The slash belongs to the prefix, so that a machine addressed "AnimGraph/Loco" doesn't
		// cut into text meant for "AnimGraph/Loco2". With address "AnimGraph/Loco", the text
		// "AnimGraph/Loco/Idle->Walk" becomes "Idle->Walk".
		const FString MachinePrefix = Batch.Address + TEXT("/");
		if (!Batch.Address.IsEmpty() && Endpoint.StartsWith(MachinePrefix, ESearchCase::IgnoreCase))
		{
			Endpoint.RightChopInline(MachinePrefix.Len());
		}
		TArray<UAnimStateTransitionNode*> Found;
		for (UAnimStateTransitionNode* Transition : All)
		{
			// State names cannot hold '#': one in the address starts the number of a repeated pair.
			const FString Address = AnimReadHelpers::TransitionEndpointAddress(FString(), Transition, All);
			FString Pair;
			if (!Address.Split(TEXT("#"), &Pair, nullptr, ESearchCase::CaseSensitive))
			{
				// Split leaves Pair unset when the address has no '#', so the whole address then
				// serves as the pair.
				Pair = Address;
			}
			// Address is compared with its number and Pair without it. For a transition addressed
			// "Idle->Walk#2", the text "Idle->Walk#2" matches through Address and "Idle->Walk"
			// through Pair; the latter also matches its siblings, which the caller sees as more
			// than one result.
			if (Address.Equals(Endpoint, ESearchCase::IgnoreCase) || Pair.Equals(Endpoint, ESearchCase::IgnoreCase))
			{
				Found.Add(Transition);
			}
		}
		return Found;
	}

	/** AMBIGUOUS_TRANSITION for a text or state pair that names several transitions, each listed by node and rule address. */
	bool StateMachineFailAmbiguous(const FOrlixAIStateMachineBatch& Batch, FJsonObject& Result, const FString& Named, const TArray<UAnimStateTransitionNode*>& Found)
	{
		// Addresses are numbered against all transitions of the machine, not just those in Found,
		// so that the listed ones can be passed back in 'transition' and resolve to the same
		// nodes.
		const TArray<UAnimStateTransitionNode*> All = StateMachineHelpers::AllTransitions(Batch.Target);
		TArray<FString> Candidates;
		for (UAnimStateTransitionNode* Transition : Found)
		{
			Candidates.Add(FString::Printf(TEXT("%s (%s)"), *Transition->GetName(), *AnimReadHelpers::TransitionEndpointAddress(FString(), Transition, All)));
		}
		return StateMachineFail(Result, OrlixAIErrorCodes::AmbiguousTransition,
			FString::Printf(TEXT("%s names %d transitions: %s"), *Named, Found.Num(), *FString::Join(Candidates, TEXT(", "))),
			{TEXT("Name one in 'transition' by its node name or by its numbered rule address, as listed")});
	}

	/** Whether a state machine of the graph already has the name (case ignored), as the editor's name check for machines sees it. */
	bool StateMachineNameTaken(const UEdGraph* Host, const FString& Name)
	{
		// Only nodes directly in Host are compared. Machines in other graphs may share the name,
		// because their paths differ by the host part.
		for (UEdGraphNode* Node : Host->Nodes)
		{
			UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node);
			if (Machine && Machine->GetStateMachineName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}

	/** INVALID_NAME for a name no state or machine may carry; false (and the failure written) then. */
	bool StateMachineCheckName(FJsonObject& Result, const FString& Name)
	{
		const FString Invalid = StateMachineHelpers::InvalidNameMessage(Name);
		// An empty message means the name is allowed and ends the expression with true. Otherwise
		// the failure is written and its result becomes the result of the check.
		return Invalid.IsEmpty() || StateMachineFail(Result, OrlixAIErrorCodes::InvalidName, Invalid);
	}

	/**
	 * The address of a transition's rule graph: its endpoint address. Every rule graph of a machine may carry the
	 * same name, so the graph's own name would lead to another transition.
	 */
	FString StateMachineRuleGraphAddress(const FOrlixAIStateMachineBatch& Batch, UAnimStateTransitionNode* Transition)
	{
		// Empty when the transition has no rule graph, in which case the callers leave the address
		// field out of the result.
		return Transition->BoundGraph ? AnimReadHelpers::TransitionEndpointAddress(Batch.Address, Transition, StateMachineHelpers::AllTransitions(Batch.Target))
									  : FString();
	}

	/** Takes the state out of every alias of the machine that stands for it, so that no alias keeps a deleted state. */
	void StateMachineRemoveFromAliases(UAnimationStateMachineGraph* Machine, UAnimStateNodeBase* State)
	{
		for (UEdGraphNode* Node : Machine->Nodes)
		{
			UAnimStateAliasNode* Alias = Cast<UAnimStateAliasNode>(Node);
			// The test for membership comes first so that only aliases that really change are
			// recorded for undo.
			if (Alias && Alias->GetAliasedStates().Contains(State))
			{
				Alias->Modify();
				Alias->GetAliasedStates().Remove(State);
			}
		}
	}

	/**
	 * Renames through the node's own rename. The engine's graph rename takes a name that differs from the graph's
	 * only in letter case for the name it has and changes nothing, so such a rename passes through another name.
	 */
	void StateMachineRenameNode(UAnimStateNodeBase* State, const FString& NewName)
	{
		State->OnRenameNode(NewName);
		// The name is read back because OnRenameNode doesn't report whether it took effect.
		// Renaming "walk" to "Walk" can leave "walk": it differs from the wanted name only by
		// case, so the node goes through a GUID string and then to "Walk". A name that differs in
		// more than case is left alone here, for the caller to judge.
		const FString Reported = State->GetStateName();
		if (!Reported.Equals(NewName, ESearchCase::CaseSensitive) && Reported.Equals(NewName, ESearchCase::IgnoreCase))
		{
			State->OnRenameNode(FGuid::NewGuid().ToString());
			State->OnRenameNode(NewName);
		}
	}

	// Anything that is neither conduit nor alias is called a state, transitions included, so
	// callers must filter transitions out beforehand, as Get does.
	const TCHAR* StateMachineKind(const UAnimStateNodeBase* Node)
	{
		if (Node->IsA<UAnimStateConduitNode>())
		{
			return TEXT("conduit");
		}
		return Node->IsA<UAnimStateAliasNode>() ? TEXT("alias") : TEXT("state");
	}

	// Builds the description of one transition. Transitions must be the machine's full list, since
	// the rule address is numbered against it; with a partial list, a repeated pair could get an
	// address that leads to a different transition.
	TSharedRef<FJsonObject> StateMachineTransitionEntry(const FString& Address, UAnimStateTransitionNode* Transition, const TArray<UAnimStateTransitionNode*>& Transitions)
	{
		const UAnimStateNodeBase* Previous = Transition->GetPreviousState();
		const UAnimStateNodeBase* Next = Transition->GetNextState();
		const FString RuleGraph = AnimReadHelpers::TransitionEndpointAddress(Address, Transition, Transitions);
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		// A transition whose pin isn't linked has no state at that end; "?" keeps the field
		// present in the entry.
		Entry->SetStringField(TEXT("from"), Previous ? Previous->GetStateName() : FString(TEXT("?")));
		Entry->SetStringField(TEXT("to"), Next ? Next->GetStateName() : FString(TEXT("?")));
		Entry->SetStringField(TEXT("node"), Transition->GetName());
		Entry->SetStringField(TEXT("rule_graph"), RuleGraph);
		Entry->SetBoolField(TEXT("has_custom_blend"), Transition->CustomTransitionGraph != nullptr);
		if (Transition->CustomTransitionGraph)
		{
			// The blend graph is addressed through the rule graph of the same transition plus a
			// suffix, so a rule address of "Loco/Idle->Walk" gives "Loco/Idle->Walk@blend".
			Entry->SetStringField(TEXT("custom_blend_graph"), RuleGraph + TEXT("@blend"));
		}
		Entry->SetNumberField(TEXT("priority_order"), Transition->PriorityOrder);
		Entry->SetNumberField(TEXT("crossfade_duration"), Transition->CrossfadeDuration);
		if (const UEnum* BlendEnum = StaticEnum<EAlphaBlendOption>())
		{
			Entry->SetStringField(TEXT("blend_mode"), BlendEnum->GetNameStringByValue(static_cast<int64>(Transition->BlendMode)));
		}
		Entry->SetBoolField(TEXT("automatic_rule"), Transition->bAutomaticRuleBasedOnSequencePlayerInState);
		Entry->SetBoolField(TEXT("bidirectional"), Transition->Bidirectional);
		Entry->SetBoolField(TEXT("disabled"), StateMachineHelpers::IsTransitionDisabled(Transition));
		return Entry;
	}
}

bool OrlixAIStateMachineActions::LookUpTarget(FOrlixAIStateMachineBatch& Batch, FJsonObject& Result)
{
	// Set before the search, so a lookup that fails is marked as done too, while Target keeps the
	// value it had.
	Batch.bTargetLookedUp = true;
	TArray<FString> Candidates;
	UEdGraph* Graph = OrlixAIUtils::FindGraph(Batch.Blueprint, Batch.RequestAddress, &Candidates);
	if (!Graph)
	{
		TArray<FString> Suggestions;
		// Candidates are filled when the address fits several graphs. Their paths are then offered
		// ahead of the general advice, as any one of them can be sent back as the address.
		if (!Candidates.IsEmpty())
		{
			Suggestions.Add(TEXT("Ambiguous \u2014 address one by path: ") + FString::Join(Candidates, TEXT(", ")));
		}
		Suggestions.Add(TEXT("Address the state machine graph, e.g. \"AnimGraph/Locomotion\". Create one first with add_state_machine."));
		return StateMachineFail(Result, OrlixAIErrorCodes::GraphNotFound, FString::Printf(TEXT("State machine graph not found: '%s'"), *Batch.RequestAddress), Suggestions);
	}
	UAnimationStateMachineGraph* Machine = Cast<UAnimationStateMachineGraph>(Graph);
	if (!Machine)
	{
		return StateMachineFail(Result, TEXT("NOT_A_STATE_MACHINE"),
			FString::Printf(TEXT("Graph '%s' is a %s, not a state machine graph"), *Graph->GetName(), *Graph->GetClass()->GetName()));
	}
	Batch.Target = Machine;
	const FString Path = StateMachinePathFromAnimGraph(Batch.Blueprint, Machine);
	// The path from the anim graph is preferred to the text of the request, so that addresses
	// built from it are the same however the machine was addressed. The request's own text is kept
	// for a machine that isn't below the anim graph.
	Batch.Address = Path.IsEmpty() ? Batch.RequestAddress : Path;
	return true;
}

// Reads the machine without changing it. States and transitions go into separate arrays, and the
// addresses in them are built on Batch.Address, the same prefix that StateMachineTransitionsNamed
// strips from incoming text.
bool OrlixAIStateMachineActions::Get(const FOrlixAIStateMachineBatch& Batch, FJsonObject& Result)
{
	FString EntryState;
	if (const UAnimStateEntryNode* Entry = Batch.Target->EntryNode)
	{
		// The entry node may have nothing linked to its output. EntryState then stays empty and
		// the field is omitted from the result.
		if (const UAnimStateNodeBase* First = Cast<UAnimStateNodeBase>(Entry->GetOutputNode()))
		{
			EntryState = First->GetStateName();
		}
	}
	TArray<TSharedPtr<FJsonValue>> States;
	for (UEdGraphNode* Node : Batch.Target->Nodes)
	{
		UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node);
		// Transitions share the base class of states and sit in the same node list, so the cast
		// alone lets them through; they are reported in their own array.
		if (!State || State->IsA<UAnimStateTransitionNode>())
		{
			continue;
		}
		TSharedRef<FJsonObject> StateEntry = MakeShared<FJsonObject>();
		StateEntry->SetStringField(TEXT("name"), State->GetStateName());
		StateEntry->SetStringField(TEXT("kind"), StateMachineKind(State));
		// An alias has no graph of its own, so its entry has no bound_graph field.
		if (State->GetBoundGraph())
		{
			StateEntry->SetStringField(TEXT("bound_graph"), Batch.Address + TEXT("/") + State->GetStateName());
		}
		States.Add(MakeShared<FJsonValueObject>(StateEntry));
	}
	const TArray<UAnimStateTransitionNode*> Transitions = StateMachineHelpers::AllTransitions(Batch.Target);
	TArray<TSharedPtr<FJsonValue>> TransitionEntries;
	for (UAnimStateTransitionNode* Transition : Transitions)
	{
		TransitionEntries.Add(MakeShared<FJsonValueObject>(StateMachineTransitionEntry(Batch.Address, Transition, Transitions)));
	}
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("state_machine"), Batch.Address);
	if (!EntryState.IsEmpty())
	{
		Result.SetStringField(TEXT("entry_state"), EntryState);
	}
	Result.SetArrayField(TEXT("states"), States);
	Result.SetArrayField(TEXT("transitions"), TransitionEntries);
	return true;
}

// Makes a machine node in an anim graph, names its graph and makes that the batch's target. Name,
// host and duplicate checks all come before the first change, so a request refused by them leaves
// the Blueprint as it was.
bool OrlixAIStateMachineActions::AddStateMachine(FOrlixAIStateMachineBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString Name = StateMachineText(Operation, TEXT("name"));
	if (Name.IsEmpty())
	{
		return StateMachineFail(Result, OrlixAIErrorCodes::MissingField, TEXT("'name' is required for add_state_machine"));
	}
	if (!StateMachineCheckName(Result, Name))
	{
		return false;
	}
	FString HostAddress = Batch.RequestAddress;
	// The operation's own field overrides the request's address whenever it is present, even if it
	// reads as empty; an empty address selects the Blueprint's main anim graph. Here the address
	// names the graph that will hold the machine, not a machine.
	if (Operation.HasField(TEXT("state_machine")))
	{
		HostAddress = StateMachineText(Operation, TEXT("state_machine"));
	}
	UEdGraph* Host = HostAddress.IsEmpty() ? OrlixAIUtils::FindAnimGraph(Batch.Blueprint) : OrlixAIUtils::FindGraph(Batch.Blueprint, HostAddress);
	// The cast gives null both for a graph that wasn't found and for one of another class, so this
	// one test covers both. A state's graph derives from UAnimationGraph and passes, which allows
	// a machine nested inside a state.
	if (!Cast<UAnimationGraph>(Host))
	{
		return StateMachineFail(Result, OrlixAIErrorCodes::GraphNotFound, FString::Printf(TEXT("Host anim graph not found or not an anim graph: '%s'"), *HostAddress));
	}
	// The editor refuses a name another machine of the same graph has: the new machine's address would lead to that one.
	if (StateMachineNameTaken(Host, Name))
	{
		return StateMachineFail(Result, StateMachineStateExists, FString::Printf(TEXT("A state machine named '%s' already exists in '%s'"), *Name, *Host->GetName()));
	}
	Host->Modify();
	UAnimGraphNode_StateMachine* Node = NewObject<UAnimGraphNode_StateMachine>(Host);
	Host->AddNode(Node, false, false);
	Node->CreateNewGuid();
	Node->PostPlacedNewNode();
	Node->AllocateDefaultPins();
	// The machine's graph is created by the node's PostPlacedNewNode, so it can only be read after
	// that call. The node shows the name of this graph, hence the rename of the graph rather than
	// of the node.
	UAnimationStateMachineGraph* Machine = Node->EditorStateMachineGraph;
	if (!Machine)
	{
		return StateMachineFail(Result, StateMachineCreateFailed, TEXT("State machine graph was not created"));
	}
	FBlueprintEditorUtils::RenameGraph(Machine, Name);
	// The address is the machine's path from the anim graph, so that graph lookups take it back from any host.
	FString Address = StateMachinePathFromAnimGraph(Batch.Blueprint, Machine);
	// A host outside the main anim graph gives no path. The address is then built from the two
	// graph names: host "Upper" and machine "Loco" give "Upper/Loco".
	if (Address.IsEmpty())
	{
		Address = Host->GetName() + TEXT("/") + Machine->GetName();
	}
	// From here the batch points at the new machine, so an operation that follows with this batch
	// can add states to it without a lookup.
	Batch.Target = Machine;
	Batch.Address = Address;
	Batch.bTargetLookedUp = true;
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("state_machine"), Machine->GetName());
	Result.SetStringField(TEXT("graph_address"), Address);
	return true;
}

// Adds a state, conduit or alias, chosen by Action: add_conduit and add_state_alias are matched
// without regard to case, and any other text makes a plain state. The name check covers all kinds
// together, since they share one set of names.
bool OrlixAIStateMachineActions::AddStateNode(FOrlixAIStateMachineBatch& Batch, const FString& Action, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString Name = StateMachineText(Operation, TEXT("name"));
	if (Name.IsEmpty())
	{
		return StateMachineFail(Result, OrlixAIErrorCodes::MissingField, FString::Printf(TEXT("'name' is required for %s"), *Action));
	}
	if (!StateMachineCheckName(Result, Name))
	{
		return false;
	}
	if (StateMachineIsNameTaken(Batch, Name))
	{
		return StateMachineFail(Result, StateMachineStateExists, FString::Printf(TEXT("A state/conduit/alias named '%s' already exists in this state machine"), *Name));
	}
	const bool bAlias = Action.Equals(TEXT("add_state_alias"), ESearchCase::IgnoreCase);
	bool bGlobal = false;
	// A missing or unreadable 'global' counts as false.
	if (bAlias && !Operation.TryGetBoolField(TEXT("global"), bGlobal))
	{
		bGlobal = false;
	}
	// Every state an alias stands for is found before anything is made: one left out would change what it means.
	TArray<UAnimStateNodeBase*> AliasedStates;
	const TArray<TSharedPtr<FJsonValue>>* AliasedNames = nullptr;
	// AliasedNames stays null for a node that isn't an alias, for a global alias, which needs no
	// list, and when the field is absent. An empty array leaves it non-null; the difference
	// matters when the alias is filled below.
	if (bAlias && !bGlobal && Operation.TryGetArrayField(TEXT("aliased_states"), AliasedNames))
	{
		// Names that can't be found are all collected first, so that one failure reports the lot
		// instead of one per attempt.
		TArray<FString> Missing;
		for (const TSharedPtr<FJsonValue>& Value : *AliasedNames)
		{
			const FString StateName = Value.IsValid() ? Value->AsString() : FString();
			if (UAnimStateNodeBase* State = StateMachineHelpers::FindStateByName(Batch.Target, StateName))
			{
				AliasedStates.Add(State);
			}
			else
			{
				Missing.Add(FString::Printf(TEXT("'%s'"), *StateName));
			}
		}
		if (!Missing.IsEmpty())
		{
			return StateMachineFail(Result, StateMachineStateNotFound,
				FString::Printf(TEXT("Aliased state(s) not found in this state machine: %s; the alias was not made"), *FString::Join(Missing, TEXT(", "))),
				{TEXT("Read the machine's states with the get action")});
		}
	}
	Batch.Target->Modify();
	UAnimStateNodeBase* Node = nullptr;
	UAnimStateAliasNode* Alias = nullptr;
	if (Action.Equals(TEXT("add_conduit"), ESearchCase::IgnoreCase))
	{
		Node = StateMachineSpawnNode<UAnimStateConduitNode>(Batch.Target);
	}
	else if (bAlias)
	{
		// The same node is kept under its own type as well, so that the alias-only settings
		// further down need no cast.
		Node = Alias = StateMachineSpawnNode<UAnimStateAliasNode>(Batch.Target);
	}
	else
	{
		Node = StateMachineSpawnNamedState(Batch.Target, Name);
	}
	if (!Node)
	{
		return StateMachineFail(Result, StateMachineCreateFailed, FString::Printf(TEXT("Failed to create %s"), *Action));
	}
	// A plain state was created with its name and normally skips this. Conduits and aliases still
	// carry the name from their placement and are renamed here.
	if (!Node->GetStateName().Equals(Name, ESearchCase::CaseSensitive))
	{
		StateMachineNameNewNode(Node, Name);
	}
	// Keeps the cached names complete. Without this, adding "Walk" twice in one batch would pass
	// the second check, because the nodes are gathered only once.
	Batch.StateNames.Add(Name.ToLower());
	if (Alias)
	{
		Alias->bGlobalAlias = bGlobal;
		// Only a given list replaces the alias's set: an empty array empties it, while no array
		// leaves it as the node was created.
		if (AliasedNames)
		{
			Alias->GetAliasedStates().Empty();
			for (UAnimStateNodeBase* State : AliasedStates)
			{
				Alias->GetAliasedStates().Add(State);
			}
		}
	}
	Result.SetBoolField(TEXT("success"), true);
	// The name is read back from the node, so the result shows what the node really carries.
	Result.SetStringField(TEXT("name"), Node->GetStateName());
	Result.SetStringField(TEXT("node"), Node->GetName());
	if (const FString Address = StateMachineHelpers::BoundGraphAddress(Batch.Address, Node); !Address.IsEmpty())
	{
		Result.SetStringField(TEXT("graph_address"), Address);
	}
	return true;
}

// Links two existing states with a new transition and applies the optional properties of the
// operation to it. A second transition between the same two states isn't refused; it is told apart
// by its node name or numbered rule address.
bool OrlixAIStateMachineActions::AddTransition(const FOrlixAIStateMachineBatch& Batch, const TSharedPtr<FJsonObject>& Operation, FJsonObject& Result)
{
	const FString From = StateMachineText(*Operation, TEXT("from"));
	const FString To = StateMachineText(*Operation, TEXT("to"));
	if (From.IsEmpty() || To.IsEmpty())
	{
		return StateMachineFail(Result, OrlixAIErrorCodes::MissingField, TEXT("'from' and 'to' are required for add_transition"));
	}
	UAnimStateNodeBase* FromNode = StateMachineHelpers::FindStateByName(Batch.Target, From);
	UAnimStateNodeBase* ToNode = StateMachineHelpers::FindStateByName(Batch.Target, To);
	// Both ends are looked up before the node is made, so that a wrong name leaves no unconnected
	// transition behind.
	if (!FromNode || !ToNode)
	{
		// The part for an end that was found stays empty, so the message names only what is
		// missing: with just the target unknown it ends in "to 'Run'".
		const FString FromPart = FromNode ? FString() : FString::Printf(TEXT("from '%s' "), *From);
		const FString ToPart = ToNode ? FString() : FString::Printf(TEXT("to '%s'"), *To);
		return StateMachineFail(Result, StateMachineStateNotFound, FString::Printf(TEXT("Transition endpoint(s) not found: %s%s"), *FromPart, *ToPart));
	}
	Batch.Target->Modify();
	UAnimStateTransitionNode* Transition = StateMachineSpawnNode<UAnimStateTransitionNode>(Batch.Target);
	if (!Transition)
	{
		return StateMachineFail(Result, StateMachineCreateFailed, TEXT("Failed to create transition"));
	}
	// Needs the pins allocated by the spawn. It must also come before the addresses below are
	// computed, because these are made from the states at both ends.
	Transition->CreateConnections(FromNode, ToNode);
	const TArray<FString> Applied = StateMachineHelpers::ApplyTransitionProps(Transition, Operation);
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("from"), From);
	Result.SetStringField(TEXT("to"), To);
	Result.SetStringField(TEXT("transition"), Transition->GetName());
	if (const FString Address = StateMachineRuleGraphAddress(Batch, Transition); !Address.IsEmpty())
	{
		Result.SetStringField(TEXT("graph_address"), Address);
	}
	const FString RuleAddress = AnimReadHelpers::TransitionEndpointAddress(Batch.Address, Transition, StateMachineHelpers::AllTransitions(Batch.Target));
	if (!RuleAddress.IsEmpty())
	{
		Result.SetStringField(TEXT("rule_graph_address"), RuleAddress);
	}
	if (!Applied.IsEmpty())
	{
		Result.SetStringField(TEXT("properties_applied"), FString::Join(Applied, TEXT(", ")));
	}
	return true;
}

// Finds exactly one transition, then deletes it or applies new properties to it, depending on
// bDelete. 'transition' takes precedence: when it is given, 'from', 'to' and 'index' aren't used
// for the search.
bool OrlixAIStateMachineActions::EditTransition(
	const FOrlixAIStateMachineBatch& Batch, const FString& Action, bool bDelete, const TSharedPtr<FJsonObject>& Operation, FJsonObject& Result)
{
	UAnimStateTransitionNode* Transition = nullptr;
	const FString NodeName = StateMachineText(*Operation, TEXT("transition"));
	if (!NodeName.IsEmpty())
	{
		const TArray<UAnimStateTransitionNode*> Found = StateMachineTransitionsNamed(Batch, NodeName);
		if (Found.IsEmpty())
		{
			return StateMachineFail(Result, StateMachineTransitionNotFound, FString::Printf(TEXT("No transition node named '%s'"), *NodeName));
		}
		if (Found.Num() > 1)
		{
			return StateMachineFailAmbiguous(Batch, Result, FString::Printf(TEXT("'%s'"), *NodeName), Found);
		}
		Transition = Found[0];
	}
	else
	{
		const FString From = StateMachineText(*Operation, TEXT("from"));
		const FString To = StateMachineText(*Operation, TEXT("to"));
		if (From.IsEmpty() || To.IsEmpty())
		{
			return StateMachineFail(Result, OrlixAIErrorCodes::MissingField, FString::Printf(TEXT("%s needs either 'transition' or both 'from' and 'to'"), *Action));
		}
		const TArray<UAnimStateTransitionNode*> Found = StateMachineHelpers::FindTransitions(Batch.Target, From, To);
		double IndexNumber = 0.0;
		const bool bIndexed = Operation->TryGetNumberField(TEXT("index"), IndexNumber);
		// Without an index, several matches are refused rather than settled by taking the first,
		// which could edit or delete the wrong one.
		if (!bIndexed && Found.Num() > 1)
		{
			return StateMachineFailAmbiguous(Batch, Result, FString::Printf(TEXT("%s -> %s"), *From, *To), Found);
		}
		// The index counts from zero. With two Idle -> Walk transitions, index 1 picks the second,
		// while 2 fails with "found 2". With no match at all, the default of 0 is invalid as well,
		// so the same test reports "found 0".
		const int32 Index = bIndexed ? OrlixAIUtils::SaturateToInt32(IndexNumber) : 0;
		if (!Found.IsValidIndex(Index))
		{
			return StateMachineFail(Result, StateMachineTransitionNotFound,
				FString::Printf(TEXT("No transition %s -> %s at index %d (found %d)"), *From, *To, Index, Found.Num()));
		}
		Transition = Found[Index];
	}

	if (bDelete)
	{
		// The name is copied before removal, as the node is no longer part of the graph
		// afterwards.
		const FString Deleted = Transition->GetName();
		FBlueprintEditorUtils::RemoveNode(Batch.Blueprint, Transition, true);
		Result.SetBoolField(TEXT("success"), true);
		Result.SetStringField(TEXT("deleted_transition"), Deleted);
		return true;
	}
	Transition->Modify();
	const TArray<FString> Applied = StateMachineHelpers::ApplyTransitionProps(Transition, Operation);
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("transition"), Transition->GetName());
	if (const FString Address = StateMachineRuleGraphAddress(Batch, Transition); !Address.IsEmpty())
	{
		Result.SetStringField(TEXT("graph_address"), Address);
	}
	// Unlike AddTransition, which omits the field, an edit that applied nothing says "(none)" and
	// still counts as a success.
	Result.SetStringField(TEXT("properties_applied"), Applied.IsEmpty() ? FString(TEXT("(none)")) : FString::Join(Applied, TEXT(", ")));
	return true;
}

// Points the machine's entry node at another state by relinking pins directly. The replaced state
// stays in the machine and only loses its link from the entry.
bool OrlixAIStateMachineActions::SetEntryState(const FOrlixAIStateMachineBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString StateName = StateMachineText(Operation, TEXT("state"));
	if (StateName.IsEmpty())
	{
		return StateMachineFail(Result, OrlixAIErrorCodes::MissingField, TEXT("'state' is required for set_entry_state"));
	}
	UAnimStateNodeBase* State = StateMachineHelpers::FindStateByName(Batch.Target, StateName);
	if (!State)
	{
		return StateMachineFail(Result, StateMachineStateNotFound, FString::Printf(TEXT("State not found: '%s'"), *StateName));
	}
	UAnimStateEntryNode* Entry = Batch.Target->EntryNode;
	if (!Entry)
	{
		return StateMachineFail(Result, TEXT("NO_ENTRY_NODE"), TEXT("State machine has no entry node"));
	}
	UEdGraphPin* EntryOut = OrlixAIUtils::GetStateEntryOutputPin(Entry);
	UEdGraphPin* StateIn = State->GetInputPin();
	// Both pins are checked before the old link is broken, so a refused request keeps the entry
	// state the machine had.
	if (!EntryOut || !StateIn)
	{
		return StateMachineFail(Result, OrlixAIErrorCodes::PinNotFound, TEXT("Entry output or state input pin missing"));
	}
	Entry->Modify();
	State->Modify();
	// A machine starts in a single state, so the old link goes before the new one is made.
	EntryOut->BreakAllPinLinks(true);
	EntryOut->MakeLinkTo(StateIn);
	// MakeLinkTo only joins the pins; the nodes at both ends have to be told separately, as the
	// graph schema does when a user draws the link.
	Entry->PinConnectionListChanged(EntryOut);
	State->PinConnectionListChanged(StateIn);
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("entry_state"), State->GetStateName());
	return true;
}

// Renames a state and verifies the outcome by reading the name back, restoring the old name if the
// new one didn't take.
bool OrlixAIStateMachineActions::RenameState(const FOrlixAIStateMachineBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString StateName = StateMachineText(Operation, TEXT("state"));
	const FString NewName = StateMachineText(Operation, TEXT("new_name"));
	if (StateName.IsEmpty() || NewName.IsEmpty())
	{
		return StateMachineFail(Result, OrlixAIErrorCodes::MissingField, TEXT("'state' and 'new_name' are required for rename_state"));
	}
	if (!StateMachineCheckName(Result, NewName))
	{
		return false;
	}
	UAnimStateNodeBase* State = StateMachineHelpers::FindStateByName(Batch.Target, StateName);
	if (!State)
	{
		return StateMachineFail(Result, StateMachineStateNotFound, FString::Printf(TEXT("State not found: '%s'"), *StateName));
	}
	// A change of case only, such as "walk" to "Walk", skips this test, because the lookup could
	// find the very state being renamed and refuse it.
	if (!NewName.Equals(StateName, ESearchCase::IgnoreCase) && StateMachineHelpers::FindStateByName(Batch.Target, NewName))
	{
		return StateMachineFail(Result, StateMachineStateExists, FString::Printf(TEXT("A state named '%s' already exists"), *NewName));
	}
	State->Modify();
	// Holds the node's real spelling, which may differ in case from the name in the request, so
	// that a rollback restores it exactly.
	const FString OldName = State->GetStateName();
	StateMachineRenameNode(State, NewName);
	// The comparison is case-sensitive, so a rename that only got the letters right but not their
	// case counts as failed too.
	if (!State->GetStateName().Equals(NewName, ESearchCase::CaseSensitive))
	{
		StateMachineRenameNode(State, OldName);
		return StateMachineFail(Result, StateMachineRenameFailed, FString::Printf(TEXT("State '%s' could not be renamed to '%s'"), *OldName, *NewName));
	}
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("old_name"), StateName);
	Result.SetStringField(TEXT("new_name"), State->GetStateName());
	// Computed after the rename, since the state's name is part of the address; addresses obtained
	// earlier for this state carry the old name.
	if (const FString Address = StateMachineHelpers::BoundGraphAddress(Batch.Address, State); !Address.IsEmpty())
	{
		Result.SetStringField(TEXT("graph_address"), Address);
	}
	return true;
}

// Deletes a state together with what depends on it: first the transitions at either end of it,
// then its place in aliases, then the node. Removing the node first would break the links by which
// its transitions are recognised.
bool OrlixAIStateMachineActions::DeleteState(const FOrlixAIStateMachineBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
{
	const FString StateName = StateMachineText(Operation, TEXT("state"));
	if (StateName.IsEmpty())
	{
		return StateMachineFail(Result, OrlixAIErrorCodes::MissingField, TEXT("'state' is required for delete_state"));
	}
	UAnimStateNodeBase* State = StateMachineHelpers::FindStateByName(Batch.Target, StateName);
	if (!State)
	{
		return StateMachineFail(Result, StateMachineStateNotFound, FString::Printf(TEXT("State not found: '%s'"), *StateName));
	}
	TArray<UAnimStateTransitionNode*> Attached;
	for (UAnimStateTransitionNode* Transition : StateMachineHelpers::AllTransitions(Batch.Target))
	{
		// One condition covers both directions, so a transition from the state to itself is
		// collected, and counted, once.
		if (Transition->GetPreviousState() == State || Transition->GetNextState() == State)
		{
			Attached.Add(Transition);
		}
	}
	// Removal waits until collecting is complete, so that no endpoint is read from a graph that is
	// already being changed.
	for (UAnimStateTransitionNode* Transition : Attached)
	{
		FBlueprintEditorUtils::RemoveNode(Batch.Blueprint, Transition, true);
	}
	StateMachineRemoveFromAliases(Batch.Target, State);
	// Read before removal, because a state takes its name from its bound graph, which is removed
	// with the node.
	const FString Deleted = State->GetStateName();
	FBlueprintEditorUtils::RemoveNode(Batch.Blueprint, State, true);
	Result.SetBoolField(TEXT("success"), true);
	Result.SetStringField(TEXT("deleted_state"), Deleted);
	Result.SetNumberField(TEXT("removed_transitions"), Attached.Num());
	return true;
}
