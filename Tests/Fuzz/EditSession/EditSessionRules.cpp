/*
 * Judges tool calls by comparing the project before and after them. Prepare runs before a call and
 * records the Blueprint's nodes, compile status, widget places, pasted links and the grants, which
 * say what facts each operation may change. Afterwards CheckReply compares what the reply promises
 * with the live objects, appends failures as text and updates the ledger of assets and graph
 * addresses. Settle drops the grants of operations that did not succeed, and Allows then tells
 * whether a changed fact was permitted. CheckStructure and CheckWidgetTree judge Blueprints as
 * they stand, without a call.
 */
#include "EditSessionRules.h"

#include "AnimGraphNode_Root.h"
#include "AssetRegistry/AssetData.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AnimGraphNode_StateMachineBase.h"
#include "AnimStateAliasNode.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNodeBase.h"
#include "AnimStateTransitionNode.h"
#include "AnimationGraph.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimSequenceBase.h"
#include "AlphaBlend.h"
#include "Blueprint/WidgetTree.h"
#include "BlueprintTools/OrlixAIComponentLookup.h"
#include "Components/ActorComponent.h"
#include "Components/BorderSlot.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/GridSlot.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/OverlaySlot.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Components/VerticalBoxSlot.h"
#include "Dom/JsonValue.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Internationalization/Regex.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_Knot.h"
#include "K2Node_StructOperation.h"
#include "K2Node_Variable.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialInstance.h"
#include "Materials/MaterialInterface.h"
#include "Misc/PackageName.h"
#include "OrlixAITruncation.h"
#include "OrlixAIUtils.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"

namespace
{
	FString GuidText(const FGuid& Guid)
	{
		// 32 hexadecimal digits without separators. Subjects and graph identities are compared as
		// text, so they all have to use this one form.
		return Guid.ToString(EGuidFormats::Digits);
	}

	FString NodeSubject(const UEdGraphNode* Node)
	{
		return TEXT("node:") + GuidText(Node->NodeGuid);
	}

	// A field that is absent, or has no text form, reads as empty. Callers cannot tell it from an
	// empty text and treat both as "not given".
	FString Field(const FJsonObject& Object, const TCHAR* Name)
	{
		FString Value;
		return Object.TryGetStringField(Name, Value) ? Value : FString();
	}

	// FString's own == ignores letter case. The checks use this wherever a reply or a request must
	// match to the letter, so that "Idle" and "idle" count as different names.
	bool EqualsExactly(const FString& A, const FString& B)
	{
		return A.Equals(B, ESearchCase::CaseSensitive);
	}

	// A grant ending in "*" covers each subject that starts with the text before it: "node:*"
	// covers "node:" followed by any GUID. Other grants must equal the whole subject. Letter case
	// is ignored in both, since the names come from the call as it was typed.
	bool IsSubjectMatch(const FString& Granted, const FString& Subject)
	{
		return Granted.EndsWith(TEXT("*")) ? Subject.StartsWith(Granted.LeftChop(1), ESearchCase::IgnoreCase) : Subject.Equals(Granted, ESearchCase::IgnoreCase);
	}

	// Collects the nodes of each graph GetAllGraphs gives, which includes graphs nested in nodes,
	// such as a state's. Null graphs and null nodes are dropped, so callers use the result without
	// testing it. A null Blueprint gives an empty list.
	TArray<UEdGraphNode*> AllNodes(UBlueprint* Blueprint)
	{
		TArray<UEdGraphNode*> Nodes;
		TArray<UEdGraph*> Graphs;
		if (Blueprint)
		{
			Blueprint->GetAllGraphs(Graphs);
		}
		for (UEdGraph* Graph : Graphs)
		{
			for (UEdGraphNode* Node : Graph ? Graph->Nodes : TArray<TObjectPtr<UEdGraphNode>>())
			{
				if (Node)
				{
					Nodes.Add(Node);
				}
			}
		}
		return Nodes;
	}

	/** The Blueprint a call's "blueprint" (or "widget") argument names, found as the tools find it. */
	UBlueprint* CallBlueprint(const FEditSessionCall& Call)
	{
		const FString Path = Call.Tool == TEXT("edit_widget") ? Call.Text(TEXT("widget")) : Call.Text(TEXT("blueprint"));
		return Path.IsEmpty() ? nullptr : OrlixAIUtils::FindBlueprint(Path);
	}

	// The packages of the loaded Blueprints whose generated class derives, at any depth, from this
	// one's. The Blueprint itself and those marked as garbage are left out. Without a generated
	// class the loop ends at once and the list is empty.
	TArray<FString> DescendantPackages(const UBlueprint* Blueprint)
	{
		TArray<FString> Packages;
		const UClass* Class = Blueprint ? Blueprint->GeneratedClass.Get() : nullptr;
		for (TObjectIterator<UBlueprint> It; It && Class; ++It)
		{
			const UClass* Generated = It->GeneratedClass.Get();
			if (*It != Blueprint && !It->HasAnyFlags(RF_MirroredGarbage) && Generated && Generated->IsChildOf(Class))
			{
				Packages.AddUnique(It->GetOutermost()->GetName());
			}
		}
		return Packages;
	}

	/** The package of the asset a path names, found as the tools find it (any letter case, an object path or a package name). */
	FString AssetPackage(const FString& Path)
	{
		UObject* Asset = Path.IsEmpty() ? nullptr : StaticLoadObject(UObject::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
		// A bare package name can resolve to the package object itself, which is not an asset, so
		// that case goes on to the registry.
		if (Asset && !Asset->IsA(UPackage::StaticClass()))
		{
			return Asset->GetOutermost()->GetName();
		}
		// A package name alone is looked up in the registry, which ignores letter case, as the asset tools do.
		const FString PackageName = FPackageName::ObjectPathToPackageName(Path);
		TArray<FAssetData> Found;
		IAssetRegistry::GetChecked().GetAssetsByPackageName(FName(*PackageName), Found, false, true);
		// The registry's spelling of the name is returned, because grants compare package names
		// exactly. A path the registry does not know gives back its own package name.
		return Found.IsEmpty() ? PackageName : Found[0].PackageName.ToString();
	}

	/** The call's package and those deriving from it. */
	TArray<FString> PackageAndDescendants(const FEditSessionCallContext& Context)
	{
		// The call's own package comes first. When the call named no Blueprint, the list holds one
		// empty name, which matches no loaded package, so loops over it grant nothing that counts.
		TArray<FString> Packages = Context.Descendants;
		Packages.Insert(Context.Package, 0);
		return Packages;
	}

	// --- Grants, tool by tool ----------------------------------------------------------------------------------

	/** The node, and every graph it owns (a state's, a transition's, a state machine's) with all that is in them. */
	void GrantNodeAndItsGraphs(FEditSessionCallContext& Context, const FString& Package, const UEdGraphNode* Node, int32 Operation)
	{
		Context.Grants.AllowSubject(Package, NodeSubject(Node), Operation);
		TArray<UObject*> Inner;
		// The search goes through nested objects, so a state machine node also brings the graphs
		// of its states and their transitions. Each graph is granted by its own GUID.
		GetObjectsWithOuter(Node, Inner, true);
		for (const UObject* Object : Inner)
		{
			if (const UEdGraph* Graph = Cast<UEdGraph>(Object))
			{
				Context.Grants.AllowSubject(Package, TEXT("graph:") + GuidText(Graph->GraphGuid), Operation);
			}
		}
	}

	// The same for a node of the call's own package, which most grants are about.
	void GrantNodeAndItsGraphs(FEditSessionCallContext& Context, const UEdGraphNode* Node, int32 Operation)
	{
		GrantNodeAndItsGraphs(Context, Context.Package, Node, Operation);
	}

	/** Whether one of the node's saved values names the member: a member reference by its name, a graph by its path. */
	bool RefersToMember(UEdGraphNode* Node, const FString& Member)
	{
		// For the member "Health" the two patterns are MemberName="Health" and :Health'. The
		// closing quote is part of both, so that "HealthMax" does not match.
		const FString ByName = FString::Printf(TEXT("MemberName=\"%s\""), *Member);
		const FString ByPath = TEXT(":") + Member + TEXT("'");
		for (TFieldIterator<FProperty> It(Node->GetClass()); It; ++It)
		{
			FString Value;
			// The node's reflected values are exported as text and searched. This finds references
			// of any node class without a case for each, at the price of visiting the whole
			// property list.
			It->ExportTextItem_Direct(Value, It->ContainerPtrToValuePtr<void>(Node), nullptr, Node, PPF_Delimited);
			if (Value.Contains(ByName, ESearchCase::IgnoreCase) || Value.Contains(ByPath, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}

	/**
	 * What a removed or changed member (a variable, a function, a macro, a dispatcher, a component) takes with it, in
	 * the Blueprint and those deriving from it: its own facts and class default, the graph of its name with all in it,
	 * and every node that refers to it (a getter, a call, a macro instance), which the editor rebuilds or removes.
	 */
	void GrantMember(FEditSessionCallContext& Context, const FString& Member, int32 Operation)
	{
		// An operation that gives no name grants nothing; an empty name would build subjects such
		// as "var:" that belong to no member.
		if (Member.IsEmpty())
		{
			return;
		}
		for (TObjectIterator<UBlueprint> It; It; ++It)
		{
			UBlueprint* Blueprint = *It;
			const FString Package = Blueprint->GetOutermost()->GetName();
			// The loop visits each loaded Blueprint, so this filter keeps it to the call's package
			// and those deriving from it. Garbage is skipped, since its graphs are no longer part
			// of the project.
			if (Blueprint->HasAnyFlags(RF_MirroredGarbage) || !PackageAndDescendants(Context).Contains(Package))
			{
				continue;
			}
			// The caller knows only the name, not what kind of member it is, so it is granted as a
			// variable, a component and a class default. A kind that does not exist matches no
			// fact.
			for (const TCHAR* Kind : {TEXT("var:"), TEXT("comp:"), TEXT("prop:defaults.")})
			{
				Context.Grants.AllowSubject(Package, Kind + Member, Operation);
			}
			TArray<UEdGraph*> Graphs;
			Blueprint->GetAllGraphs(Graphs);
			for (const UEdGraph* Graph : Graphs)
			{
				const bool bMemberGraph = Graph && Graph->GetName().Equals(Member, ESearchCase::IgnoreCase);
				if (bMemberGraph)
				{
					Context.Grants.AllowSubject(Package, TEXT("graph:") + GuidText(Graph->GraphGuid), Operation);
				}
				for (UEdGraphNode* Node : Graph ? Graph->Nodes : TArray<TObjectPtr<UEdGraphNode>>())
				{
					// In the member's own graph each node is granted, because the graph goes as a
					// whole. In other graphs only the nodes that refer to the member are.
					if (Node && (bMemberGraph || RefersToMember(Node, Member)))
					{
						GrantNodeAndItsGraphs(Context, Package, Node, Operation);
					}
				}
			}
		}
	}

	// Node names are unique only within their graph. The call's graph is not looked at here, so
	// nodes of the same name in other graphs of the Blueprint are granted too.
	void GrantNodesNamed(FEditSessionCallContext& Context, const FString& Name, int32 Operation)
	{
		for (const UEdGraphNode* Node : AllNodes(Context.Blueprint))
		{
			if (Node->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				GrantNodeAndItsGraphs(Context, Node, Operation);
			}
		}
	}

	/** The links at a pin of the nodes named Name: a link the schema lets go when a new one takes the pin. */
	void GrantLinksAtPin(FEditSessionCallContext& Context, const FString& Name, const FString& PinName, int32 Operation)
	{
		for (const UEdGraphNode* Node : AllNodes(Context.Blueprint))
		{
			if (!Node->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				continue;
			}
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				if (Pin && Pin->PinName.ToString().Equals(PinName, ESearchCase::IgnoreCase))
				{
					// Link facts carry their ends as "end:<node>.<pin>". Granting that subject
					// lets the links at this one pin change, while the node's other facts stay
					// protected. The names are taken from the objects, not from the call.
					Context.Grants.AllowSubject(Context.Package, TEXT("end:") + Node->GetName() + TEXT(".") + Pin->PinName.ToString(), Operation);
				}
			}
		}
	}

	// Grants by action. Index is the operation's place in the batch and is stored with each grant,
	// so that Settle can later drop the grants of the operations that failed.
	void GrantEditGraph(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FString Action = Field(*Operations[Index], TEXT("action"));
			if (Action.Equals(TEXT("connect"), ESearchCase::IgnoreCase))
			{
				// An execution output holds one link, a data input one: the schema breaks the other for the new one.
				GrantLinksAtPin(Context, Field(*Operations[Index], TEXT("source_node")), Field(*Operations[Index], TEXT("source_pin")), Index);
				GrantLinksAtPin(Context, Field(*Operations[Index], TEXT("target_node")), Field(*Operations[Index], TEXT("target_pin")), Index);
			}
			else if (Action.Equals(TEXT("disconnect"), ESearchCase::IgnoreCase))
			{
				// Breaking links may touch any pin of either node, so both nodes are granted
				// whole, where a connect is granted only the links at its two pins.
				GrantNodesNamed(Context, Field(*Operations[Index], TEXT("source_node")), Index);
				GrantNodesNamed(Context, Field(*Operations[Index], TEXT("target_node")), Index);
			}
			else
			{
				// A deleted node takes its links; a property or a pin's visibility may rebuild the node's pins.
				GrantNodesNamed(Context, Field(*Operations[Index], TEXT("node")), Index);
			}
		}
	}

	/** Blueprint structure actions that add only; any other may remove what uses the member it changes. */
	bool IsAdditiveBlueprintAction(const FString& Action)
	{
		// Three places read this list: the grants for manage_blueprint and manage_components, and
		// the check that an additive batch does not break a compile. A new action left out of it
		// is treated as one that may change anything.
		static const TCHAR* const Additive[] = {TEXT("add_variable"), TEXT("add_function"), TEXT("add_macro"), TEXT("add_custom_event"),
			TEXT("add_event_dispatcher"), TEXT("add_interface"), TEXT("get_class_default"), TEXT("set_class_default"), TEXT("add_component"),
			TEXT("get_component_property"), TEXT("get_animation")};
		for (const TCHAR* Name : Additive)
		{
			if (Action.Equals(Name, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}

	/** Blueprint structure actions that change or remove one member, named by "name" (or "function"). */
	bool IsMemberAction(const FString& Action)
	{
		// An action listed here is granted through GrantMember. One that is in neither this list
		// nor the additive one gets the whole package, so an omission makes the check weaker, not
		// stricter.
		static const TCHAR* const MemberActions[] = {TEXT("remove_variable"), TEXT("set_variable_property"), TEXT("remove_function"), TEXT("add_function_param"),
			TEXT("remove_function_param"), TEXT("remove_macro"), TEXT("remove_event_dispatcher")};
		for (const TCHAR* Name : MemberActions)
		{
			if (Action.Equals(Name, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}

	void GrantManageBlueprint(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FString Action = Field(*Operations[Index], TEXT("action"));
			// This test has to come before the additive one: set_class_default is on the additive
			// list, and there it would get no grant, although it replaces a value.
			if (Action.Equals(TEXT("set_class_default"), ESearchCase::IgnoreCase))
			{
				// A parent's new default reaches the children that kept the old one.
				for (const FString& Package : PackageAndDescendants(Context))
				{
					Context.Grants.AllowSubject(Package, TEXT("prop:defaults.") + Field(*Operations[Index], TEXT("property")), Index);
				}
			}
			else if (IsMemberAction(Action))
			{
				// The parameter actions name their function in "function", the others name their
				// member in "name". So remove_function_param with function "Fire" grants what
				// belongs to "Fire", not the parameter.
				GrantMember(Context, Field(*Operations[Index], Action.Contains(TEXT("function_param"), ESearchCase::IgnoreCase) ? TEXT("function") : TEXT("name")), Index);
			}
			else if (!IsAdditiveBlueprintAction(Action))
			{
				// A new parent or a removed interface may change any member.
				for (const FString& Package : PackageAndDescendants(Context))
				{
					Context.Grants.AllowPackage(Package, Index);
				}
			}
		}
	}

	/** The components attached to Name, in the Blueprint and those deriving from it. */
	void GrantChildComponents(FEditSessionCallContext& Context, const FString& Name, int32 Operation)
	{
		// Components are matched by the parent name their construction node records. A component
		// that a deriving Blueprint attached to an inherited one is found this way too, since the
		// deriving Blueprint has a construction script of its own.
		for (TObjectIterator<UBlueprint> It; It; ++It)
		{
			const FString Package = It->GetOutermost()->GetName();
			if (It->HasAnyFlags(RF_MirroredGarbage) || !It->SimpleConstructionScript || !PackageAndDescendants(Context).Contains(Package))
			{
				continue;
			}
			for (const USCS_Node* Node : It->SimpleConstructionScript->GetAllNodes())
			{
				if (Node->ParentComponentOrVariableName.ToString().Equals(Name, ESearchCase::IgnoreCase))
				{
					Context.Grants.AllowSubject(Package, TEXT("comp:") + Node->GetVariableName().ToString(), Operation);
				}
			}
		}
	}

	void GrantManageComponents(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FString Action = Field(*Operations[Index], TEXT("action"));
			const FString Name = Field(*Operations[Index], TEXT("name"));
			// Adding or reading takes nothing away, so no grant is needed.
			if (IsAdditiveBlueprintAction(Action))
			{
				continue;
			}
			if (Action.Equals(TEXT("remove_component"), ESearchCase::IgnoreCase))
			{
				// The graphs' nodes that use a removed component go with it; the components under it move up.
				GrantMember(Context, Name, Index);
				GrantChildComponents(Context, Name, Index);
				continue;
			}
			// A native component is named by its property (Mesh), its template by its subobject (CharacterMesh0).
			FString Source;
			// After the call, Source tells where the template comes from. Only "native" matters
			// here, because then the name in the facts may differ from the name in the call.
			const UActorComponent* Template = Context.Blueprint ? ResolveComponentTemplate(Context.Blueprint, Name, Source, false) : nullptr;
			for (const FString& Package : PackageAndDescendants(Context))
			{
				// The component is granted both under its own name and as a class default of the
				// same name, in the Blueprint and in the deriving ones that inherit it.
				Context.Grants.AllowSubject(Package, TEXT("comp:") + Name, Index);
				Context.Grants.AllowSubject(Package, TEXT("prop:defaults.") + Name, Index);
				if (Template && Source == TEXT("native"))
				{
					Context.Grants.AllowSubject(Package, TEXT("comp:") + Template->GetName(), Index);
				}
			}
		}
	}

	// Grants each state of that name in any state machine of the Blueprint, with its graphs. With
	// bWithTransitions, as for a deletion, it also grants what hangs on the state; a rename passes
	// false, because transitions and aliases must stay as they were.
	void GrantStateNodes(FEditSessionCallContext& Context, const FString& StateName, bool bWithTransitions, int32 Operation)
	{
		for (UEdGraphNode* Node : AllNodes(Context.Blueprint))
		{
			const UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node);
			// Transition nodes derive from the same base class as states, so they are excluded by
			// hand.
			if (!State || Node->IsA(UAnimStateTransitionNode::StaticClass()) || !State->GetStateName().Equals(StateName, ESearchCase::IgnoreCase))
			{
				continue;
			}
			GrantNodeAndItsGraphs(Context, Node, Operation);
			// A deleted state goes with its transitions and out of every alias that stands for it.
			for (UEdGraphNode* Other : bWithTransitions ? AllNodes(Context.Blueprint) : TArray<UEdGraphNode*>())
			{
				const UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Other);
				const UAnimStateAliasNode* Alias = Cast<UAnimStateAliasNode>(Other);
				// A transition is lost with either of its ends, so both directions count.
				if (Transition && (Transition->GetPreviousState() == State || Transition->GetNextState() == State))
				{
					GrantNodeAndItsGraphs(Context, Other, Operation);
				}
				else if (Alias && Alias->GetAliasedStates().Contains(const_cast<UAnimStateNodeBase*>(State)))
				{
					// The alias node itself stays. Only the fact holding its list of aliased
					// states may change, so the grant names that one text and not the node.
					Context.Grants.AllowMention(GuidText(Other->NodeGuid) + TEXT(".AliasedStateNodes="), Operation);
				}
			}
		}
	}

	// A transition can be given by its node name or by the states it joins. Each one that fits
	// either way is granted with its rule graph, which may be several when the same two states are
	// joined more than once.
	void GrantTransitions(FEditSessionCallContext& Context, const FJsonObject& Operation, int32 Index)
	{
		const FString Name = Field(Operation, TEXT("transition"));
		const FString From = Field(Operation, TEXT("from"));
		const FString To = Field(Operation, TEXT("to"));
		for (UEdGraphNode* Node : AllNodes(Context.Blueprint))
		{
			const UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Node);
			const UAnimStateNodeBase* Previous = Transition ? Transition->GetPreviousState() : nullptr;
			const UAnimStateNodeBase* Next = Transition ? Transition->GetNextState() : nullptr;
			// The name is tested for being empty first, so that an operation giving only "from"
			// and "to" goes by the states alone.
			const bool bNamed = Transition && !Name.IsEmpty() && Node->GetName().Equals(Name, ESearchCase::IgnoreCase);
			// Either end may be null for a transition that is not fully connected; such a
			// transition can only be matched by name.
			const bool bBetween = Previous && Next && Previous->GetStateName().Equals(From, ESearchCase::IgnoreCase) && Next->GetStateName().Equals(To, ESearchCase::IgnoreCase);
			if (bNamed || bBetween)
			{
				GrantNodeAndItsGraphs(Context, Node, Index);
			}
		}
	}

	// Actions not handled here, such as add_state and add_transition, add nodes only and get no
	// grant. Anything that disappears with them therefore counts as an unpermitted change.
	void GrantManageStateMachine(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FJsonObject& Operation = *Operations[Index];
			const FString Action = Field(Operation, TEXT("action"));
			if (Action.Equals(TEXT("delete_state"), ESearchCase::IgnoreCase))
			{
				GrantStateNodes(Context, Field(Operation, TEXT("state")), true, Index);
			}
			else if (Action.Equals(TEXT("rename_state"), ESearchCase::IgnoreCase))
			{
				GrantStateNodes(Context, Field(Operation, TEXT("state")), false, Index);
			}
			else if (Action.Equals(TEXT("delete_transition"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("set_transition_properties"), ESearchCase::IgnoreCase))
			{
				GrantTransitions(Context, Operation, Index);
			}
			else if (Action.Equals(TEXT("set_entry_state"), ESearchCase::IgnoreCase))
			{
				for (UEdGraphNode* Node : AllNodes(Context.Blueprint))
				{
					// The new entry state replaces the link of the entry node. The operation's
					// machine is not told apart here, so the entry node of each state machine in
					// the Blueprint is granted.
					if (Node->IsA(UAnimStateEntryNode::StaticClass()))
					{
						Context.Grants.AllowSubject(Context.Package, NodeSubject(Node), Index);
					}
				}
			}
		}
	}

	/** The properties of an animation asset each action writes. */
	TArray<const TCHAR*> AnimationActionProperties(const FString& Action)
	{
		struct FActionProperties
		{
			const TCHAR* Action;
			TArray<const TCHAR*> Properties;
		};
		// Each row lists what an action may write, including values that follow from the edit: a
		// segment changes the slot tracks, and with them the sequence's length and its sections.
		static const FActionProperties Table[] = {
			{TEXT("add_slot_track"), {TEXT("SlotAnimTracks")}},
			{TEXT("add_segment"), {TEXT("SlotAnimTracks"), TEXT("SequenceLength"), TEXT("CompositeSections")}},
			{TEXT("remove_segment"), {TEXT("SlotAnimTracks"), TEXT("SequenceLength"), TEXT("CompositeSections")}},
			{TEXT("add_section"), {TEXT("CompositeSections")}},
			{TEXT("set_section_next"), {TEXT("CompositeSections")}},
			{TEXT("remove_section"), {TEXT("CompositeSections")}},
			{TEXT("set_sync_group"), {TEXT("SyncGroup"), TEXT("SyncSlotIndex")}},
			{TEXT("add_notify"), {TEXT("Notifies"), TEXT("AnimNotifyTracks")}},
			{TEXT("remove_notify"), {TEXT("Notifies"), TEXT("AnimNotifyTracks")}},
			// A blend space's length is its longest sample's: it follows the samples.
			{TEXT("set_axis"), {TEXT("BlendParameters"), TEXT("SampleData"), TEXT("AnimLength")}},
			{TEXT("add_sample"), {TEXT("SampleData"), TEXT("AnimLength")}},
			{TEXT("edit_sample"), {TEXT("SampleData"), TEXT("AnimLength")}},
			{TEXT("remove_sample"), {TEXT("SampleData"), TEXT("AnimLength")}},
		};
		for (const FActionProperties& Entry : Table)
		{
			if (Action.Equals(Entry.Action, ESearchCase::IgnoreCase))
			{
				return Entry.Properties;
			}
		}
		// An action without a row may change no property.
		return {};
	}

	void GrantManageAnimation(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		// Animations are not Blueprints, so Context.Package is empty for this tool and the package
		// is found from the asset path.
		const FString Package = AssetPackage(Call.Text(TEXT("asset")));
		const FString AssetName = FPackageName::GetShortName(Package);
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FString Action = Field(*Operations[Index], TEXT("action"));
			for (const TCHAR* Property : AnimationActionProperties(Action))
			{
				// For "/Game/Anims/Run_Montage" and add_section the subject is
				// "prop:Run_Montage.CompositeSections". The asset's name is taken from the last
				// part of its package's name.
				Context.Grants.AllowSubject(Package, FString::Printf(TEXT("prop:%s.%s"), *AssetName, Property), Index);
			}
			// The skeleton learns the names of notifies and slots its animations use, as the engine's does.
			if (Action.Equals(TEXT("add_notify"), ESearchCase::IgnoreCase))
			{
				// Granted by mention because the skeleton lives in a package of its own: a mention
				// is not bound to a package, so the skeleton does not have to be looked up.
				Context.Grants.AllowMention(TEXT(".AnimationNotifies="), Index);
			}
			if (Action.Equals(TEXT("add_slot_track"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("add_segment"), ESearchCase::IgnoreCase))
			{
				Context.Grants.AllowMention(TEXT(".SlotGroups="), Index);
			}
		}
	}

	/** A material's expression (or the material itself) by the name the material tools use. */
	void GrantMaterialObject(FEditSessionCallContext& Context, const FString& MaterialPath, const FString& Name, bool bWithReaders, int32 Operation)
	{
		// The material itself is granted in each case, since its facts may hold the wires into it.
		// An expression is added when its name fits; an empty name fits none and leaves the
		// material alone.
		UMaterial* Material = OrlixAIUtils::FindMaterial(MaterialPath);
		if (!Material)
		{
			return;
		}
		const FString Package = Material->GetOutermost()->GetName();
		Context.Grants.AllowSubject(Package, TEXT("obj:") + Material->GetName(), Operation);
		for (UMaterialExpression* Expression : Material->GetExpressions())
		{
			if (Expression && Expression->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				// The subject uses the path within the package, the mention below the full path. A
				// fact of another expression that reads this one holds the full path, and only a
				// deletion may change those facts.
				Context.Grants.AllowSubject(Package, TEXT("obj:") + Expression->GetPathName(Expression->GetOutermost()), Operation);
				if (bWithReaders)
				{
					Context.Grants.AllowMention(Expression->GetPathName(), Operation);
				}
			}
		}
	}

	void GrantEditMaterial(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		const FString Package = Call.Text(TEXT("material"));
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FJsonObject& Operation = *Operations[Index];
			const FString Action = Field(Operation, TEXT("action"));
			// A wire is stored at the input it ends in, so for connect and disconnect the
			// expression to grant is "to_node". Its source keeps its facts.
			const bool bWire = Action.Equals(TEXT("connect"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("disconnect"), ESearchCase::IgnoreCase);
			// A wire changes the input it ends at (an input holds one wire); a deletion clears every input reading the node.
			GrantMaterialObject(Context, Package, Field(Operation, bWire ? TEXT("to_node") : TEXT("node")),
				Action.Equals(TEXT("delete_node"), ESearchCase::IgnoreCase), Index);
		}
	}

	void GrantWidgetAndBelow(FEditSessionCallContext& Context, UWidgetTree* Tree, const FString& Name, bool bWithChildren, int32 Operation)
	{
		// A name that is not in the tree grants nothing.
		UWidget* Widget = Tree ? Tree->FindWidget(Name) : nullptr;
		if (!Widget)
		{
			return;
		}
		// Two subjects: the widget's own facts, and those about which panel holds what. Removing,
		// renaming, moving or replacing a widget may change both, while a property edit is given
		// only the first.
		Context.Grants.AllowSubject(Context.Package, TEXT("widget:") + Widget->GetName(), Operation);
		Context.Grants.AllowSubject(Context.Package, TEXT("parent:") + Widget->GetName(), Operation);
		// Walked with a visited set: a tree that is no longer one must not hang the harness.
		TArray<UWidget*> Work;
		TSet<UWidget*> Seen;
		Work.Add(Widget);
		// Without bWithChildren the loop never starts, and only the widget itself is granted.
		while (bWithChildren && !Work.IsEmpty())
		{
			UWidget* Current = Work.Pop();
			bool bSeen = false;
			Seen.Add(Current, &bSeen);
			if (bSeen)
			{
				continue;
			}
			Context.Grants.AllowSubject(Context.Package, TEXT("widget:") + Current->GetName(), Operation);
			if (const UPanelWidget* Panel = Cast<UPanelWidget>(Current))
			{
				for (int32 Child = 0; Child < Panel->GetChildrenCount(); ++Child)
				{
					if (UWidget* Content = Panel->GetChildAt(Child))
					{
						Work.Add(Content);
					}
				}
			}
		}
	}

	void GrantEditWidget(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		const UWidgetBlueprint* Widget = Cast<UWidgetBlueprint>(Context.Blueprint);
		UWidgetTree* Tree = Widget ? Widget->WidgetTree.Get() : nullptr;
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FString Action = Field(*Operations[Index], TEXT("action"));
			const FString Name = Field(*Operations[Index], TEXT("name"));
			if (Action.Equals(TEXT("add_widget"), ESearchCase::IgnoreCase))
			{
				// An added widget takes the place of nothing, so it needs no grant.
				continue;
			}
			if (Action.StartsWith(TEXT("set_"), ESearchCase::IgnoreCase))
			{
				// A property or slot edit changes the widget's own values, never where its children sit.
				UWidget* Target = Tree ? Tree->FindWidget(Name) : nullptr;
				// The tree's own spelling of the name is used when the widget exists, and the
				// call's when it does not.
				Context.Grants.AllowSubject(Context.Package, TEXT("widget:") + (Target ? Target->GetName() : Name), Index);
				continue;
			}
			// A removed widget takes the widgets under it; a replaced one hands them to its replacement.
			GrantWidgetAndBelow(Context, Tree, Name, Action.Equals(TEXT("remove_widget"), ESearchCase::IgnoreCase), Index);
			if (Action.Equals(TEXT("rename_widget"), ESearchCase::IgnoreCase))
			{
				// Graph nodes that read the widget's variable follow the new name.
				Context.Grants.AllowSubject(Context.Package, TEXT("node:*"), Index);
			}
		}
	}

	void GrantManageAsset(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		const FString Action = Call.Text(TEXT("action"));
		// Found by Prepare before the call. After a rename or a deletion the old path would no
		// longer lead to the asset.
		const FString& Package = Context.AssetPackage;
		if (Action.Equals(TEXT("delete"), ESearchCase::IgnoreCase))
		{
			// No operation index is given with these grants: manage_asset carries a single action,
			// so the success of the call as a whole decides.
			Context.Grants.AllowPackage(Package);
		}
		else if (Action.Equals(TEXT("rename"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("move"), ESearchCase::IgnoreCase))
		{
			// Every reference to the asset follows it to its new path.
			Context.Grants.AllowPackage(Package);
			Context.Grants.AllowMention(Package);
		}
	}

	// Chooses the grants by tool. A tool without a branch, such as inject_t3d, insert_node or
	// create_asset, gets none: it may add facts, but a fact it removes has to be owned up to in
	// the reply.
	void PrepareGrants(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		const FString& Tool = Call.Tool;
		if (Tool == TEXT("edit_graph"))
		{
			GrantEditGraph(Call, Context);
		}
		else if (Tool == TEXT("manage_blueprint"))
		{
			GrantManageBlueprint(Call, Context);
		}
		else if (Tool == TEXT("manage_components"))
		{
			GrantManageComponents(Call, Context);
		}
		else if (Tool == TEXT("manage_state_machine"))
		{
			GrantManageStateMachine(Call, Context);
		}
		else if (Tool == TEXT("manage_animation"))
		{
			GrantManageAnimation(Call, Context);
		}
		else if (Tool == TEXT("edit_material"))
		{
			GrantEditMaterial(Call, Context);
		}
		else if (Tool == TEXT("create_material_expression") || Tool == TEXT("manage_material"))
		{
			// The empty name grants the material alone, and INDEX_NONE ties the grant to the
			// reply's overall success instead of to one operation.
			GrantMaterialObject(Context, Call.Text(TEXT("material")), FString(), false, INDEX_NONE);
		}
		else if (Tool == TEXT("set_material_instance_parameter"))
		{
			if (const UMaterialInterface* Instance = OrlixAIUtils::FindMaterialInterface(Call.Text(TEXT("instance"))))
			{
				Context.Grants.AllowSubject(Instance->GetOutermost()->GetName(), TEXT("obj:") + Instance->GetName());
			}
		}
		else if (Tool == TEXT("edit_widget"))
		{
			GrantEditWidget(Call, Context);
		}
		else if (Tool == TEXT("manage_asset"))
		{
			GrantManageAsset(Call, Context);
		}
	}

	/**
	 * inject_t3d: the links of the pasted text that end at a pin of a node already in the graph, from a pasted pin of
	 * the same kind (the schema may refuse a link between kinds, and says so only in the log).
	 */
	void ReadPastedLinks(const FEditSessionCall& Call, FEditSessionCallContext& Context)
	{
		UEdGraph* Graph = Context.Blueprint ? OrlixAIUtils::FindGraph(Context.Blueprint, Call.Text(TEXT("graph"))) : nullptr;
		if (!Graph)
		{
			return;
		}
		// Reads one pin record per match, as "." does not cross a line end: the first group is the
		// pin's category, the second the list inside LinkedTo. Records without a link list, or
		// with a category that is not in lower-case letters, are not read.
		const FRegexPattern PinRecord(TEXT("CustomProperties Pin \\(.*PinType\\.PinCategory=\"([a-z]*)\".*LinkedTo=\\(([^)]*)\\)"));
		// One entry of that list: a node name, a space and the pin's 32-digit GUID.
		const FRegexPattern Entry(TEXT("([A-Za-z0-9_]+) ([0-9A-Fa-f]{32})"));
		const FRegexPattern BlockName(TEXT("Begin Object [^\\n]*Name=\"([^\"]*)\""));
		// A link to a name the text's own blocks use leads to the pasted node of that name.
		TArray<FString> PastedNames;
		FRegexMatcher Names(BlockName, Call.Text(TEXT("t3d")));
		while (Names.FindNext())
		{
			PastedNames.Add(Names.GetCaptureGroup(1));
		}
		// Each link is asked for by the top-level block its pin record sits in, named by its first line.
		const TArray<FString> Blocks = FOrlixAITruncation::SplitT3DIntoNodeBlocks(Call.Text(TEXT("t3d")));
		TArray<FString> BlockNames;
		for (const FString& Block : Blocks)
		{
			FRegexMatcher Name(BlockName, Block);
			// A block without a name still adds an entry, so BlockNames and Blocks keep the same
			// indexes.
			BlockNames.Add(Name.FindNext() ? Name.GetCaptureGroup(1) : FString());
		}
		for (int32 BlockIndex = 0; BlockIndex < Blocks.Num(); ++BlockIndex)
		{
			FRegexMatcher Records(PinRecord, Blocks[BlockIndex]);
			while (Records.FindNext())
			{
				const FString Category = Records.GetCaptureGroup(1);
				FRegexMatcher Entries(Entry, Records.GetCaptureGroup(2));
				while (Entries.FindNext())
				{
					// Links between pasted nodes are not followed. They lead to nodes the paste
					// makes, perhaps under other names, so there is nothing from before the call
					// to compare them with.
					if (PastedNames.Contains(Entries.GetCaptureGroup(1)))
					{
						continue;
					}
					FGuid PinId;
					// The pattern has already made sure of 32 hexadecimal digits, so the result of
					// the parse is not tested.
					FGuid::Parse(Entries.GetCaptureGroup(2), PinId);
					for (const UEdGraphNode* Node : Graph->Nodes)
					{
						// Node name, pin GUID and pin category must all fit exactly. Only then is
						// the link one the paste is held to; a differing category is left out
						// because the schema may turn that link down.
						const bool bLinksOwnKind = Node && Node->GetName().Equals(Entries.GetCaptureGroup(1), ESearchCase::CaseSensitive)
							&& Node->Pins.ContainsByPredicate([&PinId, &Category](const UEdGraphPin* Pin) {
								   return Pin && Pin->PinId == PinId && Pin->PinType.PinCategory.ToString().Equals(Category, ESearchCase::CaseSensitive);
							   });
						if (bLinksOwnKind)
						{
							Context.PastedLinks.Add({Node, PinId, BlockNames[BlockIndex]});
						}
					}
				}
			}
		}
	}

	// --- Promises of the replies ---------------------------------------------------------------------------

	UEdGraphPin* FindPinById(const UEdGraphNode* Node, const FGuid& PinId)
	{
		// Looks the pin up again by its GUID instead of keeping a pointer from before the call,
		// since a node may rebuild its pins while keeping their ids.
		for (UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin && Pin->PinId == PinId)
			{
				return Pin;
			}
		}
		return nullptr;
	}

	/** Nodes of the call's Blueprint now that were not there before it. */
	TArray<UEdGraphNode*> NewNodes(const FEditSessionCallContext& Context)
	{
		// The context remembers the nodes as they were in Prepare, so what is not in that set came
		// with this call. Nodes in nested graphs are included.
		TArray<UEdGraphNode*> Nodes = AllNodes(Context.Blueprint);
		Nodes.RemoveAll([&Context](const UEdGraphNode* Node) { return Context.NodesBefore.Contains(Node); });
		return Nodes;
	}

	/** Every node a graph edit made is named in its reply (a conversion node made on the way too). */
	void CheckNewNodesNamed(const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		for (const UEdGraphNode* Node : NewNodes(Context))
		{
			// Reroute knots are exempt. The name is searched in the reply's raw text, so any place
			// in the reply that names the node will do.
			if (!Node->IsA(UK2Node_Knot::StaticClass()) && !Reply.Text.Contains(Node->GetName(), ESearchCase::CaseSensitive))
			{
				OutFailures.Add(FString::Printf(TEXT("made node %s (%s) without naming it in its reply"), *Node->GetName(), *Node->GetClass()->GetName()));
			}
		}
	}

	/**
	 * The pasted blocks a paste's reply names as made into no node: those it lists as missing or as refused by the
	 * graph's schema ("...: A, B. ...").
	 */
	TArray<FString> BlocksNamedAsNotMade(const FEditSessionReply& Reply)
	{
		TArray<FString> Names;
		// Takes the text after either label up to the next period or quotation mark. "Missing:
		// NodeA, NodeB. Done" gives "NodeA, NodeB", which is then split into two names.
		const FRegexPattern Lists(TEXT("(Missing|NOT added): ([^.\"]*)"));
		FRegexMatcher Matcher(Lists, Reply.Text);
		while (Matcher.FindNext())
		{
			TArray<FString> Listed;
			Matcher.GetCaptureGroup(2).ParseIntoArray(Listed, TEXT(", "));
			Names.Append(Listed);
		}
		return Names;
	}

	/**
	 * A successful paste made every link its text asks for to a pin of a node already there, or its reply names that
	 * pin; a link from a block that made no node (and that the reply names so) is not owed.
	 */
	void CheckPastedLinks(const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		const TArray<FString> NotMade = BlocksNamedAsNotMade(Reply);
		for (const FEditSessionPastedLink& Link : Context.PastedLinks)
		{
			// A pin that is gone after the paste is not held against the reply here, nor is a link
			// whose block the reply lists as not made.
			const UEdGraphPin* Pin = FindPinById(Link.Node, Link.PinId);
			if (!Pin || NotMade.Contains(Link.Block))
			{
				continue;
			}
			// Any link from this pin to a node that came with the call fulfils the promise. The
			// pasted node may have got a new name, so its name is not compared.
			const bool bLinkedToPaste = Pin->LinkedTo.ContainsByPredicate([&Context](const UEdGraphPin* Other) {
				return Other && !Context.NodesBefore.Contains(Other->GetOwningNodeUnchecked());
			});
			// The reply can also own up to the link by naming the pin as "<node>.<pin>", in exact
			// letter case.
			if (!bLinkedToPaste && !Reply.Text.Contains(Link.Node->GetName() + TEXT(".") + Pin->PinName.ToString(), ESearchCase::CaseSensitive))
			{
				OutFailures.Add(FString::Printf(TEXT("said success, but the link its text asks for to %s.%s was not made and the reply does not say so"),
					*Link.Node->GetName(), *Pin->PinName.ToString()));
			}
		}
	}

	/** An inserted variable node reads a variable of the Blueprint (its own, or its parents'), never another Blueprint's. */
	void CheckInsertedVariable(const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		// The skeleton class is used because it already carries members that the full compile has
		// not yet brought into the generated class.
		UClass* Class = Context.Blueprint ? Context.Blueprint->SkeletonGeneratedClass.Get() : nullptr;
		for (const UEdGraphNode* Node : NewNodes(Context))
		{
			// The struct nodes are variable nodes too; Make, Break and Set Members in Struct name no variable.
			const UK2Node_Variable* Variable = Cast<UK2Node_Variable>(Node);
			if (!Variable || Node->IsA<UK2Node_StructOperation>() || !Class)
			{
				continue;
			}
			// For a variable of the Blueprint itself the reference stores no class, and this call
			// answers with the class passed in.
			const UClass* Owner = Variable->VariableReference.GetMemberParentClass(Class);
			// Three things must hold: the reference has an owner, the Blueprint's class is that
			// owner or derives from it, and the owner really has a property of that name.
			if (!Owner || !Class->IsChildOf(Owner) || !Owner->FindPropertyByName(Variable->GetVarName()))
			{
				OutFailures.Add(FString::Printf(TEXT("inserted %s reading '%s' of %s, which is not a member of %s"), *Node->GetName(), *Variable->GetVarName().ToString(),
					*GetNameSafe(Owner), *Context.Blueprint->GetName()));
			}
		}
	}

	// Searches the states of each machine in the Blueprint, conduits and aliases included, and
	// leaves out transitions, which share their base class. The first exact match is returned, or
	// null.
	UAnimStateNodeBase* FindStateNamedExactly(UBlueprint* Blueprint, const FString& Name)
	{
		for (UEdGraphNode* Node : AllNodes(Blueprint))
		{
			UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node);
			if (State && !Node->IsA(UAnimStateTransitionNode::StaticClass()) && EqualsExactly(State->GetStateName(), Name))
			{
				return State;
			}
		}
		return nullptr;
	}

	/** Records an address a reply gave and checks that it leads to Expected now. */
	void ClaimAddress(const FEditSessionCallContext& Context, const FString& Address, const UEdGraph* Expected, const FString& What, FEditSessionLedger& Ledger,
		int32 CallIndex, TArray<FString>& OutFailures)
	{
		// Nothing is claimed when the reply gave no address or the caller found no graph to
		// expect; the caller reports the latter itself where it matters.
		if (Address.IsEmpty() || !Expected)
		{
			return;
		}
		const UEdGraph* Found = OrlixAIUtils::FindGraph(Context.Blueprint, Address);
		const FString Identity = EditSessionRules::GraphIdentity(Expected);
		// Identities are compared, not pointers. The ledger stores the same identity text, so the
		// address can be tried again later against the graph found then.
		if (!Found || EditSessionRules::GraphIdentity(Found) != Identity)
		{
			OutFailures.Add(FString::Printf(TEXT("reported address '%s' for %s, which leads to %s instead"), *Address, *What, Found ? *Found->GetPathName() : TEXT("nothing")));
			return;
		}
		// Only an address that leads to the right graph now is recorded, together with the call
		// that gave it.
		Ledger.Addresses.Add({Context.Package, Address, Identity, CallIndex});
	}

	void CheckStateMachineResult(const FJsonObject& Operation, const FJsonObject& Result, const FEditSessionCallContext& Context, FEditSessionLedger& Ledger,
		int32 CallIndex, TArray<FString>& OutFailures)
	{
		const FString Action = Field(Operation, TEXT("action"));
		const TArray<UEdGraphNode*> Made = NewNodes(Context);
		// Finds a node this call made by the exact name the reply gives. A name that belongs to an
		// older node gives null, so the address of an older state is not claimed as the new one.
		auto NewNamed = [&Made](const FString& Name) -> UEdGraphNode* {
			UEdGraphNode* const* Found = Made.FindByPredicate([&Name](const UEdGraphNode* Node) { return EqualsExactly(Node->GetName(), Name); });
			return Found ? *Found : nullptr;
		};
		if (Action.Equals(TEXT("add_state"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("add_conduit"), ESearchCase::IgnoreCase)
			|| Action.Equals(TEXT("add_state_alias"), ESearchCase::IgnoreCase))
		{
			const FString Requested = Field(Operation, TEXT("name"));
			// The state must carry the requested name to the letter. A state that was made under
			// an altered name, for example with a number added, is a failure.
			if (!FindStateNamedExactly(Context.Blueprint, Requested))
			{
				OutFailures.Add(FString::Printf(TEXT("%s '%s' said success, but no state is named '%s'"), *Action, *Requested, *Requested));
			}
			const UAnimStateNodeBase* Node = Cast<UAnimStateNodeBase>(NewNamed(Field(Result, TEXT("node"))));
			ClaimAddress(Context, Field(Result, TEXT("graph_address")), Node ? Node->GetBoundGraph() : nullptr, TEXT("the new state"), Ledger, CallIndex, OutFailures);
		}
		else if (Action.Equals(TEXT("add_state_machine"), ESearchCase::IgnoreCase))
		{
			const FString Address = Field(Result, TEXT("graph_address"));
			const UEdGraph* Found = OrlixAIUtils::FindGraph(Context.Blueprint, Address);
			// The graph of a state machine lies inside its node, so the graph's outer must be a
			// node, and one that was not there before the call.
			const UEdGraphNode* Owner = Found ? Cast<UEdGraphNode>(Found->GetOuter()) : nullptr;
			if (!Owner || Context.NodesBefore.Contains(Owner))
			{
				OutFailures.Add(FString::Printf(TEXT("add_state_machine reported address '%s', which leads to %s, not to the machine it made"), *Address,
					Found ? *Found->GetPathName() : TEXT("nothing")));
			}
			else
			{
				Ledger.Addresses.Add({Context.Package, Address, EditSessionRules::GraphIdentity(Found), CallIndex});
			}
		}
		else if (Action.Equals(TEXT("add_transition"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("set_transition_properties"), ESearchCase::IgnoreCase))
		{
			UEdGraphNode* Transition = nullptr;
			for (UEdGraphNode* Node : AllNodes(Context.Blueprint))
			{
				// For add_transition only a node new to the Blueprint counts, for
				// set_transition_properties any. Names are unique only within a graph, so an older
				// transition elsewhere may have the name the reply gives.
				if (Node->IsA(UAnimStateTransitionNode::StaticClass()) && EqualsExactly(Node->GetName(), Field(Result, TEXT("transition")))
					&& (!Action.Equals(TEXT("add_transition"), ESearchCase::IgnoreCase) || !Context.NodesBefore.Contains(Node)))
				{
					Transition = Node;
				}
			}
			const UEdGraph* Bound = Transition ? Cast<UAnimStateTransitionNode>(Transition)->GetBoundGraph() : nullptr;
			// A transition has one bound graph, which holds its rule, so both addresses of the
			// reply must lead to it.
			ClaimAddress(Context, Field(Result, TEXT("graph_address")), Bound, TEXT("its transition"), Ledger, CallIndex, OutFailures);
			ClaimAddress(Context, Field(Result, TEXT("rule_graph_address")), Bound, TEXT("its transition's rule"), Ledger, CallIndex, OutFailures);
		}
		else if (Action.Equals(TEXT("rename_state"), ESearchCase::IgnoreCase))
		{
			const FString Requested = Field(Operation, TEXT("new_name"));
			// Looks for the new name in exact letter case, so a rename that changes only the case,
			// from "idle" to "Idle", is checked as well.
			const UAnimStateNodeBase* State = FindStateNamedExactly(Context.Blueprint, Requested);
			if (!State)
			{
				OutFailures.Add(FString::Printf(TEXT("rename_state to '%s' said success, but no state is named '%s' (the reply says '%s')"), *Requested, *Requested,
					*Field(Result, TEXT("new_name"))));
			}
			ClaimAddress(Context, Field(Result, TEXT("graph_address")), State ? State->GetBoundGraph() : nullptr, TEXT("the renamed state"), Ledger, CallIndex,
				OutFailures);
		}
	}

	void CheckStateMachineReply(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, FEditSessionLedger& Ledger,
		int32 CallIndex, TArray<FString>& OutFailures)
	{
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			if (Reply.OperationSucceeded(Index))
			{
				// Failures are gathered apart first, so that each can be given the number of its
				// operation. Operations that did not succeed promise nothing and are passed over.
				TArray<FString> Failures;
				CheckStateMachineResult(*Operations[Index], *Reply.Results[Index], Context, Ledger, CallIndex, Failures);
				for (const FString& Failure : Failures)
				{
					OutFailures.Add(FString::Printf(TEXT("operation %d: %s"), Index, *Failure));
				}
			}
		}
	}

	// Compares the variable's name exactly with the one the reply reports, so a different letter
	// case counts as a different variable.
	bool HasVariableNamed(const UBlueprint* Blueprint, const FString& Name)
	{
		return Blueprint->NewVariables.ContainsByPredicate([&Name](const FBPVariableDescription& Variable) { return EqualsExactly(Variable.VarName.ToString(), Name); });
	}

	/** Whether a function or macro graph of that name (any case) has a pin of exactly that name on its entry or result node. */
	bool HasParameterNamed(UBlueprint* Blueprint, const FString& Function, const FString& Parameter)
	{
		// GetAllGraphs also gives macro graphs, so one search serves functions and macros. The
		// graph's name ignores letter case, while the parameter's must match exactly.
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		for (const UEdGraph* Graph : Graphs)
		{
			if (!Graph || !Graph->GetName().Equals(Function, ESearchCase::IgnoreCase))
			{
				continue;
			}
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				if (Node && Node->Pins.ContainsByPredicate([&Parameter](const UEdGraphPin* Pin) { return Pin && EqualsExactly(Pin->PinName.ToString(), Parameter); }))
				{
					return true;
				}
			}
		}
		return false;
	}

	/** Whether Owner's value of Property is the one a text import of Text into it gives (an import that fails reads as a match). */
	bool ImportedValueMatches(const FProperty& Property, UObject* Owner, const FString& Text)
	{
		void* Scratch = FMemory::Malloc(Property.GetSize(), Property.GetMinAlignment());
		Property.InitializeValue(Scratch);
		// The scratch copy starts from the current value, because a text may name only a part of
		// it. With (X=1,Y=2,Z=3) held, importing "(X=1)" changes nothing and matches, while
		// "(X=5)" makes the copy differ.
		Property.CopyCompleteValue(Scratch, Property.ContainerPtrToValuePtr<void>(Owner));
		const bool bImported = Property.ImportText_Direct(*Text, Scratch, Owner, PPF_None) != nullptr;
		// The comparison is by the property's own rules, so different spellings of one value, such
		// as "1" and "1.0" for a float, are the same.
		const bool bSame = !bImported || Property.Identical(Scratch, Property.ContainerPtrToValuePtr<void>(Owner));
		// The value is destroyed before its memory is freed, because it may own memory itself, as
		// a string or an array does.
		Property.DestroyValue(Scratch);
		FMemory::Free(Scratch);
		return bSame;
	}

	/** Whether a successful operation after Index in the batch names the same object in any of these fields (it may change it again). */
	bool NamedLater(const FEditSessionReply& Reply, const TArray<TSharedPtr<FJsonObject>>& Operations, int32 Index, const FString& Name,
		std::initializer_list<const TCHAR*> Fields)
	{
		// Only operations that succeeded count; a failed one left the object as it was. Letter
		// case is ignored, as in the tools' own lookup of names.
		for (int32 Later = Index + 1; Later < Operations.Num(); ++Later)
		{
			for (const TCHAR* Key : Fields)
			{
				if (Reply.OperationSucceeded(Later) && Field(*Operations[Later], Key).Equals(Name, ESearchCase::IgnoreCase))
				{
					return true;
				}
			}
		}
		return false;
	}

	void CheckManageBlueprintReply(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		UBlueprint* Blueprint = Context.Blueprint;
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		// An empty batch is not additive. One failed operation, one that is not on the additive
		// list, or a set_class_default ends it, because the compile check below blames the batch
		// as a whole.
		bool bAllAdditive = !Operations.IsEmpty();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FJsonObject& Operation = *Operations[Index];
			const FString Action = Field(Operation, TEXT("action"));
			bAllAdditive &= Reply.OperationSucceeded(Index) && IsAdditiveBlueprintAction(Action) && !Action.Equals(TEXT("set_class_default"), ESearchCase::IgnoreCase);
			if (!Reply.OperationSucceeded(Index) || !Blueprint)
			{
				continue;
			}
			// A later operation of the batch may remove or change what this one added.
			if (Action.Equals(TEXT("add_variable"), ESearchCase::IgnoreCase) && !HasVariableNamed(Blueprint, Field(*Reply.Results[Index], TEXT("variable")))
				&& !NamedLater(Reply, Operations, Index, Field(*Reply.Results[Index], TEXT("variable")), {TEXT("name")}))
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: add_variable reported variable '%s', which %s does not have"), Index,
					*Field(*Reply.Results[Index], TEXT("variable")), *Blueprint->GetName()));
			}
			// A later operation can reach the function through "function", as another parameter
			// edit does, or through "name", as its removal does. Either one releases this
			// operation from its promise.
			if (Action.Equals(TEXT("add_function_param"), ESearchCase::IgnoreCase) && !HasParameterNamed(Blueprint, Field(Operation, TEXT("function")), Field(Operation, TEXT("param_name")))
				&& !NamedLater(Reply, Operations, Index, Field(Operation, TEXT("function")), {TEXT("function"), TEXT("name")}))
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: add_function_param '%s' said success, but the function has no parameter of that name"), Index,
					*Field(Operation, TEXT("param_name"))));
			}
			if (Action.Equals(TEXT("set_class_default"), ESearchCase::IgnoreCase))
			{
				// Passing false avoids making a default object just for the check; without one
				// there is nothing to compare.
				UObject* Defaults = Blueprint->GeneratedClass ? Blueprint->GeneratedClass->GetDefaultObject(false) : nullptr;
				const FProperty* Property = Defaults ? Blueprint->GeneratedClass->FindPropertyByName(FName(*Field(Operation, TEXT("property")))) : nullptr;
				// Object references are left out, as is a property the class does not have. Other
				// types are compared by importing the requested text once more.
				if (Property && !Property->IsA(FObjectPropertyBase::StaticClass()) && !ImportedValueMatches(*Property, Defaults, Field(Operation, TEXT("value"))))
				{
					OutFailures.Add(FString::Printf(TEXT("operation %d: set_class_default %s said success, but the class default is not '%s' after the call"), Index,
						*Property->GetName(), *Field(Operation, TEXT("value"))));
				}
			}
		}
		// Only a Blueprint known to compile clean before the batch can be broken by it: a dirty one (changed since its
		// last compile, or never compiled since it was loaded) may carry an error the batch's compile only shows.
		const bool bCleanBefore = Context.StatusBefore == BS_UpToDate || Context.StatusBefore == BS_UpToDateWithWarnings;
		// Each condition is needed to lay the error on this batch: it only added, the Blueprint
		// still exists, it compiled before, and it fails now.
		if (bAllAdditive && Blueprint && bCleanBefore && Blueprint->Status == BS_Error)
		{
			OutFailures.Add(FString::Printf(TEXT("a batch that only added members broke %s's compile"), *Blueprint->GetName()));
		}
	}

	/** The widgets a tree holds (the widget tree's own objects), each with its panel. */
	TArray<FEditSessionWidgetPlace> WidgetPlaces(const UBlueprint* Blueprint)
	{
		TArray<FEditSessionWidgetPlace> Places;
		const UWidgetBlueprint* Widget = Cast<UWidgetBlueprint>(Blueprint);
		TArray<UObject*> Inner;
		if (Widget && Widget->WidgetTree)
		{
			// Widgets are direct children of the tree object however deep they sit in the panels,
			// so the search need not be recursive. It also finds widgets that no panel holds.
			GetObjectsWithOuter(Widget->WidgetTree, Inner, false);
		}
		for (const UObject* Object : Inner)
		{
			const UWidget* Current = Cast<UWidget>(Object);
			// Transient widgets are not part of the saved design, and garbage ones are already
			// removed.
			if (Current && !Current->HasAnyFlags(RF_Transient) && !Current->HasAnyFlags(RF_MirroredGarbage))
			{
				const UPanelWidget* Parent = Current->GetParent();
				// The root has no panel and is recorded with an empty parent, and so is a widget
				// that hangs nowhere.
				Places.Add({Current->GetName(), Parent ? Parent->GetName() : FString()});
			}
		}
		return Places;
	}

	/** The widget a tool finds by that name (names of objects ignore letter case). */
	FEditSessionWidgetPlace* FindPlace(TArray<FEditSessionWidgetPlace>& Places, const FString& Name)
	{
		// An empty name finds nothing, so an operation that leaves a name out fails the lookup.
		return Name.IsEmpty() ? nullptr : Places.FindByPredicate([&Name](const FEditSessionWidgetPlace& Place) { return Place.Name.Equals(Name, ESearchCase::IgnoreCase); });
	}

	/**
	 * Applies one successful structural operation to the tree as it stood after the operations before it; false when
	 * the widget or panel the operation names was not in that tree.
	 */
	bool ApplyWidgetOperation(TArray<FEditSessionWidgetPlace>& Places, const FJsonObject& Operation, const FJsonObject& Result, FString& OutMissing)
	{
		const FString Action = Field(Operation, TEXT("action"));
		// Looks a widget up and notes the name when it is not there, so the caller's failure
		// message can say which one was wanted. A later successful lookup clears the note.
		auto Find = [&Places, &OutMissing](const FString& Name) {
			FEditSessionWidgetPlace* Place = FindPlace(Places, Name);
			OutMissing = Place ? FString() : Name;
			return Place;
		};
		if (Action.Equals(TEXT("add_widget"), ESearchCase::IgnoreCase))
		{
			FString Parent;
			// A reply with "set_as_root" put the widget at the top, so no panel is looked up and
			// its parent stays empty.
			if (!Result.HasField(TEXT("set_as_root")))
			{
				const FEditSessionWidgetPlace* Panel = Find(Field(Operation, TEXT("parent")));
				if (!Panel)
				{
					return false;
				}
				// Copied as text, because the Add below may move the array and leave Panel
				// pointing at freed memory.
				Parent = Panel->Name;
			}
			Places.Add({Field(Result, TEXT("name")), Parent});
		}
		else if (Action.Equals(TEXT("remove_widget"), ESearchCase::IgnoreCase))
		{
			const FEditSessionWidgetPlace* Removed = Find(Field(Operation, TEXT("name")));
			if (!Removed)
			{
				return false;
			}
			// The widget goes with every widget under it.
			TArray<FString> Gone = {Removed->Name};
			// Gone grows while it is walked. With A holding B and B holding C, removing A gives A,
			// then B, then C. Names are collected first and removed together, so Places does not
			// change under the loop.
			for (int32 Index = 0; Index < Gone.Num(); ++Index)
			{
				for (const FEditSessionWidgetPlace& Place : Places)
				{
					if (EqualsExactly(Place.Parent, Gone[Index]))
					{
						Gone.Add(Place.Name);
					}
				}
			}
			Places.RemoveAll([&Gone](const FEditSessionWidgetPlace& Place) { return Gone.Contains(Place.Name); });
		}
		else if (Action.Equals(TEXT("rename_widget"), ESearchCase::IgnoreCase))
		{
			FEditSessionWidgetPlace* Renamed = Find(Field(Operation, TEXT("name")));
			if (!Renamed)
			{
				return false;
			}
			// Kept before the entry is overwritten, since the children are found by the old name.
			const FString OldName = Renamed->Name;
			// The requested name is expected, not the reported one, so a tool that settles on a
			// different name is caught when the trees are compared.
			Renamed->Name = Field(Operation, TEXT("new_name"));
			for (FEditSessionWidgetPlace& Place : Places)
			{
				Place.Parent = EqualsExactly(Place.Parent, OldName) ? Renamed->Name : Place.Parent;
			}
		}
		else if (Action.Equals(TEXT("reparent_widget"), ESearchCase::IgnoreCase))
		{
			FEditSessionWidgetPlace* Moved = Find(Field(Operation, TEXT("name")));
			// The panel is looked up only when the widget was found; otherwise the second lookup
			// would overwrite the name noted for the message.
			const FEditSessionWidgetPlace* Panel = Moved ? Find(Field(Operation, TEXT("new_parent"))) : nullptr;
			if (!Panel)
			{
				return false;
			}
			Moved->Parent = Panel->Name;
		}
		else if (Action.Equals(TEXT("replace_widget"), ESearchCase::IgnoreCase) && !Find(Field(Operation, TEXT("name"))))
		{
			// The replacement takes the widget's name, place and children.
			return false;
		}
		// Actions that only set values end here too and leave the places as they are, as does a
		// replacement whose widget exists.
		return true;
	}

	/**
	 * edit_widget: each successful operation is judged against the tree as it stood after the operations before it
	 * (a widget added and removed again in the same batch is not missing), and the tree the batch leaves is exactly
	 * the one its successful operations make: every widget with its exact name, in its panel, and no other.
	 */
	void CheckEditWidgetReply(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		// A failed or rolled-back batch promises no tree. The cast also covers a null Blueprint,
		// so the flag test after it has an object to ask.
		if (!Reply.bSuccess || Reply.SaysRolledBack() || !Cast<UWidgetBlueprint>(Context.Blueprint) || Context.Blueprint->HasAnyFlags(RF_MirroredGarbage))
		{
			return;
		}
		// A copy that each successful operation moves forward, so the operation at Index sees the
		// tree its predecessors left. Context keeps the tree from before the call.
		TArray<FEditSessionWidgetPlace> Expected = Context.WidgetsBefore;
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			FString Missing;
			if (Reply.OperationSucceeded(Index) && !ApplyWidgetOperation(Expected, *Operations[Index], *Reply.Results[Index], Missing))
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: %s said success, but no widget '%s' was in the tree after the operations before it"), Index,
					*Field(*Operations[Index], TEXT("action")), *Missing));
				// The expected tree can no longer be trusted after this, and comparing it would
				// only report the same trouble again under other names.
				return;
			}
		}
		const TArray<FEditSessionWidgetPlace> Actual = WidgetPlaces(Context.Blueprint);
		for (const FEditSessionWidgetPlace& Place : Expected)
		{
			const FEditSessionWidgetPlace* Found = Actual.FindByPredicate([&Place](const FEditSessionWidgetPlace& Other) { return EqualsExactly(Other.Name, Place.Name); });
			if (!Found)
			{
				OutFailures.Add(FString::Printf(TEXT("after the batch's successful operations a widget named '%s' should be in the tree, but none is"), *Place.Name));
			}
			else if (!EqualsExactly(Found->Parent, Place.Parent))
			{
				OutFailures.Add(FString::Printf(TEXT("after the batch's successful operations widget '%s' should be in '%s', but it is in '%s'"), *Place.Name, *Place.Parent,
					*Found->Parent));
			}
		}
		// The loop above finds widgets that are lost or misplaced; this one finds those that are
		// too many. Together they require the same set of names on both sides.
		for (const FEditSessionWidgetPlace& Place : Actual)
		{
			if (!Expected.ContainsByPredicate([&Place](const FEditSessionWidgetPlace& Other) { return EqualsExactly(Other.Name, Place.Name); }))
			{
				OutFailures.Add(FString::Printf(TEXT("widget '%s' is in the tree, but no successful operation of the batch put it there"), *Place.Name));
			}
		}
	}

	// Looks in this one graph only, where node names are unique. A null graph gives null, so the
	// lookups can be nested without a test between them.
	UEdGraphNode* FindNodeNamed(const UEdGraph* Graph, const FString& Name)
	{
		for (UEdGraphNode* Node : Graph ? Graph->Nodes : TArray<TObjectPtr<UEdGraphNode>>())
		{
			if (Node && Node->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return Node;
			}
		}
		return nullptr;
	}

	// The direction is part of the search because an input and an output of one node may share a
	// name. A null node gives null, which lets FindNodeNamed's result be passed straight in.
	UEdGraphPin* FindPinNamed(const UEdGraphNode* Node, const FString& Name, EEdGraphPinDirection Direction)
	{
		for (UEdGraphPin* Pin : Node ? Node->Pins : TArray<UEdGraphPin*>())
		{
			if (Pin && Pin->Direction == Direction && Pin->PinName.ToString().Equals(Name, ESearchCase::IgnoreCase))
			{
				return Pin;
			}
		}
		return nullptr;
	}

	/**
	 * edit_graph: a default a successful set_pin_default reports is the pin's default after the batch, and a successful
	 * connect leaves its two pins linked, unless a later operation of the batch names the same node.
	 */
	void CheckEditGraphResults(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		// Looked up after the call. When the graph cannot be found, the loop below does not run
		// and nothing is checked.
		const UEdGraph* Graph = Context.Blueprint ? OrlixAIUtils::FindGraph(Context.Blueprint, Call.Text(TEXT("graph"))) : nullptr;
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num() && Graph; ++Index)
		{
			const FJsonObject& Operation = *Operations[Index];
			const FString Action = Field(Operation, TEXT("action"));
			if (!Reply.OperationSucceeded(Index))
			{
				continue;
			}
			// A later operation on the same node may set the pin again or rebuild the node, so
			// only the last word on a node is checked.
			if (Action.Equals(TEXT("set_pin_default"), ESearchCase::IgnoreCase) && !NamedLater(Reply, Operations, Index, Field(Operation, TEXT("node")), {TEXT("node")}))
			{
				const UEdGraphPin* Pin = FindPinNamed(FindNodeNamed(Graph, Field(Operation, TEXT("node"))), Field(Operation, TEXT("pin")), EGPD_Input);
				const FString Reported = Field(*Reply.Results[Index], TEXT("new_value"));
				// Compared with the value the reply reports, not the one requested: the tool may
				// normalise a value, but it must then report what the pin holds.
				if (!Pin || !EqualsExactly(Pin->GetDefaultAsString(), Reported))
				{
					OutFailures.Add(FString::Printf(TEXT("operation %d: set_pin_default %s.%s reported the default '%s', but the pin holds '%s'"), Index,
						*Field(Operation, TEXT("node")), *Field(Operation, TEXT("pin")), *Reported, Pin ? *Pin->GetDefaultAsString() : TEXT("(no such pin)")));
				}
			}
			const FString Source = Field(Operation, TEXT("source_node"));
			const FString Target = Field(Operation, TEXT("target_node"));
			// Both ends are tested against each field that can name a node, because a later link,
			// deletion or property edit at either end may have broken this link.
			if (Action.Equals(TEXT("connect"), ESearchCase::IgnoreCase) && !NamedLater(Reply, Operations, Index, Source, {TEXT("node"), TEXT("source_node"), TEXT("target_node")})
				&& !NamedLater(Reply, Operations, Index, Target, {TEXT("node"), TEXT("source_node"), TEXT("target_node")}))
			{
				const UEdGraphPin* From = FindPinNamed(FindNodeNamed(Graph, Source), Field(Operation, TEXT("source_pin")), EGPD_Output);
				const UEdGraphPin* To = FindPinNamed(FindNodeNamed(Graph, Target), Field(Operation, TEXT("target_pin")), EGPD_Input);
				// The two pins must be linked directly, from the source's output to the target's
				// input.
				if (!From || !To || !From->LinkedTo.Contains(To))
				{
					OutFailures.Add(FString::Printf(TEXT("operation %d: connect %s.%s -> %s.%s said success, but the pins are not linked after the batch"), Index, *Source,
						*Field(Operation, TEXT("source_pin")), *Target, *Field(Operation, TEXT("target_pin"))));
				}
			}
		}
	}

	/**
	 * manage_animation: a section or a notify a successful operation reports added is on the asset after the batch,
	 * under the name and at the time it reports (unless a later operation of the batch removes one), or at the asset's
	 * end when a later removal of a segment brought that end before it.
	 */
	void CheckAnimationResults(const FEditSessionCall& Call, const FEditSessionReply& Reply, TArray<FString>& OutFailures)
	{
		// Found by the path in the call, also when it is not loaded. A failed call leaves Asset
		// null, and the loop below then does nothing.
		const UObject* Asset = Reply.bSuccess ? StaticLoadObject(UObject::StaticClass(), nullptr, *Call.Text(TEXT("asset")), nullptr, LOAD_NoWarn | LOAD_Quiet) : nullptr;
		const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(Asset);
		// A montage is also a sequence, so notifies are checked on both kinds and sections on
		// montages only.
		const UAnimMontage* Montage = Cast<UAnimMontage>(Asset);
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		// Looks for any later successful removal of that kind, whichever section or notify it
		// took, since the removed one is not matched with this operation. One such removal
		// therefore skips the check.
		auto RemovedLater = [&Reply, &Operations](int32 Index, const TCHAR* RemoveAction) {
			for (int32 Later = Index + 1; Later < Operations.Num(); ++Later)
			{
				if (Reply.OperationSucceeded(Later) && Field(*Operations[Later], TEXT("action")).Equals(RemoveAction, ESearchCase::IgnoreCase))
				{
					return true;
				}
			}
			return false;
		};
		for (int32 Index = 0; Index < Operations.Num() && Sequence; ++Index)
		{
			const FString Action = Field(*Operations[Index], TEXT("action"));
			const FJsonObject* Result = Reply.OperationSucceeded(Index) ? Reply.Results[Index].Get() : nullptr;
			if (Result && Montage && Action.Equals(TEXT("add_section"), ESearchCase::IgnoreCase) && !RemovedLater(Index, TEXT("remove_section")))
			{
				const FString Name = Field(*Result, TEXT("section"));
				const FString Requested = Field(*Operations[Index], TEXT("name"));
				double Time = 0.0;
				// Without a start time the section is expected at 0.
				Operations[Index]->TryGetNumberField(TEXT("start_time"), Time);
				const FCompositeSection* Section = Montage->CompositeSections.FindByPredicate([&Name](const FCompositeSection& Candidate) {
					return EqualsExactly(Candidate.SectionName.ToString(), Name);
				});
				// The time must be the requested one in single precision, cut to the asset's
				// length: a section asked for at 5.0 on a montage of 2.0 seconds belongs at 2.0.
				// The reply must also give the requested name, if one was requested.
				if (!Section || (!Requested.IsEmpty() && !EqualsExactly(Name, Requested)) || Section->GetTime() != FMath::Min(static_cast<float>(Time), Sequence->GetPlayLength()))
				{
					OutFailures.Add(FString::Printf(TEXT("operation %d: add_section '%s' at %g reported section '%s', but the montage has %s"), Index, *Requested, Time, *Name,
						Section ? *FString::Printf(TEXT("it at %g"), Section->GetTime()) : TEXT("no section of that name")));
				}
			}
			if (Result && Action.Equals(TEXT("add_notify"), ESearchCase::IgnoreCase) && !RemovedLater(Index, TEXT("remove_notify")))
			{
				const FString Name = Field(*Result, TEXT("name"));
				double Time = 0.0;
				Result->TryGetNumberField(TEXT("time"), Time);
				// The time comes from the reply and is cut to the present length, because a later
				// segment removal may have shortened the asset since.
				const float Expected = FMath::Min(static_cast<float>(Time), Sequence->GetPlayLength());
				const bool bThere = Sequence->Notifies.ContainsByPredicate([&Name, Expected](const FAnimNotifyEvent& Notify) {
					return EqualsExactly(Notify.NotifyName.ToString(), Name) && Notify.GetTime() == Expected;
				});
				if (!bThere)
				{
					OutFailures.Add(FString::Printf(TEXT("operation %d: add_notify reported notify '%s' at %g, which the asset does not have"), Index, *Name, Time));
				}
			}
		}
	}

	/** A property's value in its text export form, for a failure's message. */
	FString ValueText(const FProperty& Property, const UObject* Owner)
	{
		FString Text;
		// The export takes an owner that is not const, but it only reads it.
		Property.ExportTextItem_Direct(Text, Property.ContainerPtrToValuePtr<void>(Owner), nullptr, const_cast<UObject*>(Owner), PPF_None);
		return Text;
	}

	/** Whether a text import of the property makes objects of its own (an instanced subobject): such a value never matches a second import. */
	bool ImportsNewObjects(const FProperty& Property)
	{
		// Importing such a value makes new subobjects each time, so the imported copy would differ
		// from the held value even after a correct edit. The checks leave these properties out.
		return Property.HasAnyPropertyFlags(CPF_InstancedReference | CPF_ContainsInstancedReference);
	}

	/**
	 * manage_components: a successful set_component_property leaves the value its text gives in the template the tool
	 * writes (the Blueprint's own, its override of an inherited one, or the native one), which is the template the
	 * reply names (unless a later operation of the batch names the same component).
	 */
	void CheckComponentProperties(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		// The Blueprint is tested in each round; without one, or with one that has become garbage,
		// there is nothing to check.
		for (int32 Index = 0; Index < Operations.Num() && Context.Blueprint && !Context.Blueprint->HasAnyFlags(RF_MirroredGarbage); ++Index)
		{
			const FJsonObject& Operation = *Operations[Index];
			const FString Name = Field(Operation, TEXT("name"));
			// The last successful operation naming a component is the one whose value remains, so
			// earlier edits of it are not judged.
			if (!Reply.OperationSucceeded(Index) || !Field(Operation, TEXT("action")).Equals(TEXT("set_component_property"), ESearchCase::IgnoreCase)
				|| NamedLater(Reply, Operations, Index, Name, {TEXT("name")}))
			{
				continue;
			}
			FString Source;
			// Resolved again after the call, so that an override made by the call itself is what
			// is found and read.
			UActorComponent* Template = ResolveComponentTemplate(Context.Blueprint, Name, Source, false);
			const FString Reported = Field(*Reply.Results[Index], TEXT("template_source"));
			const FString PropertyName = Field(Operation, TEXT("property"));
			const FString Value = Field(Operation, TEXT("value"));
			const FProperty* Property = Template ? Template->GetClass()->FindPropertyByName(FName(*PropertyName)) : nullptr;
			// The checks go from the outside in: first the template and its reported source, then
			// the property, then the value. Each needs the one before it, so only the first that
			// fails is reported.
			if (!Template || !EqualsExactly(Source, Reported))
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: set_component_property %s.%s reported template source '%s', but the component's template is %s"), Index,
					*Name, *PropertyName, *Reported, Template ? *FString::Printf(TEXT("'%s'"), *Source) : TEXT("gone")));
			}
			else if (!Property)
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: set_component_property %s.%s said success, but the template has no such property"), Index, *Name, *PropertyName));
			}
			else if (!ImportsNewObjects(*Property) && !ImportedValueMatches(*Property, Template, Value))
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: set_component_property %s.%s to '%s' said success, but the template holds '%s'"), Index, *Name,
					*PropertyName, *Value, *ValueText(*Property, Template)));
			}
		}
	}

	/** Three or four numbers ([r,g,b(,a)]) or, where objects are read too, {"r","g","b"(,"a")}; alpha 1 when absent. */
	bool ReadColorValue(const FJsonValue& Value, bool bObjectsToo, FLinearColor& OutColor)
	{
		// Black with full alpha: components that are not given keep these values.
		double Components[4] = {0.0, 0.0, 0.0, 1.0};
		const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
		const TSharedPtr<FJsonObject>* Object = nullptr;
		// An array needs at least three items, and items after the fourth are ignored. [0.5, 0.2,
		// 0.1] gives an alpha of 1.
		if (Value.TryGetArray(Items) && Items->Num() >= 3)
		{
			for (int32 Index = 0; Index < FMath::Min(Items->Num(), 4); ++Index)
			{
				Components[Index] = (*Items)[Index]->AsNumber();
			}
		}
		else if (bObjectsToo && Value.TryGetObject(Object))
		{
			// Keys that are absent leave the default, so {"r": 1} reads as red with full alpha.
			const TCHAR* const Keys[] = {TEXT("r"), TEXT("g"), TEXT("b"), TEXT("a")};
			for (int32 Index = 0; Index < 4; ++Index)
			{
				(*Object)->TryGetNumberField(Keys[Index], Components[Index]);
			}
		}
		else
		{
			// OutColor is left as it was, so callers use it only after a true result.
			return false;
		}
		OutColor = FLinearColor(static_cast<float>(Components[0]), static_cast<float>(Components[1]), static_cast<float>(Components[2]), static_cast<float>(Components[3]));
		return true;
	}

	/** The expression property set_property writes: of exactly that name, else of that name in any letter case. */
	const FProperty* FindExpressionProperty(const UClass* Class, const FString& Name)
	{
		if (const FProperty* Exact = Class->FindPropertyByName(FName(*Name)))
		{
			return Exact;
		}
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			if (It->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return *It;
			}
		}
		return nullptr;
	}

	/** Whether the expression holds the value set_property's JSON value gives a property of that type (numbers in the type's own precision). */
	bool ExpressionValueHolds(const UMaterialExpression& Expression, const FProperty& Property, const FJsonValue& Value)
	{
		const void* Address = Property.ContainerPtrToValuePtr<void>(&Expression);
		if (const FFloatProperty* Float = CastField<FFloatProperty>(&Property))
		{
			// The requested number is rounded to single precision before the comparison. 0.1 as a
			// double is not the 0.1 a float holds, and without the cast a correct edit would look
			// wrong.
			return Float->GetFloatingPointPropertyValue(Address) == static_cast<double>(static_cast<float>(Value.AsNumber()));
		}
		if (const FDoubleProperty* Double = CastField<FDoubleProperty>(&Property))
		{
			return Double->GetFloatingPointPropertyValue(Address) == Value.AsNumber();
		}
		if (const FIntProperty* Int = CastField<FIntProperty>(&Property))
		{
			// Uses the plug-in's own conversion, so that a number beyond the range of int32 is
			// judged by the value that conversion gives.
			return Int->GetSignedIntPropertyValue(Address) == OrlixAIUtils::SaturateToInt32(Value.AsNumber());
		}
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(&Property))
		{
			return Bool->GetPropertyValue(Address) == Value.AsBool();
		}
		if (const FStrProperty* Str = CastField<FStrProperty>(&Property))
		{
			return EqualsExactly(Str->GetPropertyValue(Address), Value.AsString());
		}
		if (const FNameProperty* Name = CastField<FNameProperty>(&Property))
		{
			// The requested text passes through FName too, so both sides are spelled the way FName
			// gives them back.
			return EqualsExactly(Name->GetPropertyValue(Address).ToString(), FName(*Value.AsString()).ToString());
		}
		if (const FObjectProperty* Object = CastField<FObjectProperty>(&Property))
		{
			const FString Path = Value.AsString();
			// A class property holds a class, so its path is loaded as one. Other object
			// properties load what their declared type asks for.
			UClass* Wanted = CastField<FClassProperty>(&Property) ? UClass::StaticClass() : Object->PropertyClass.Get();
			// An empty path asks for null. A path that loads nothing gives null as well, and the
			// property must then hold null.
			const UObject* Expected = Path.IsEmpty() ? nullptr : StaticLoadObject(Wanted, nullptr, *Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
			return Object->GetObjectPropertyValue(Address) == Expected;
		}
		const FStructProperty* Struct = CastField<FStructProperty>(&Property);
		FLinearColor Color;
		if (Struct && Struct->Struct == TBaseStructure<FLinearColor>::Get())
		{
			// A value that cannot be read as a colour does not match, so a success reported for
			// one becomes a failure.
			return ReadColorValue(Value, true, Color) && *static_cast<const FLinearColor*>(Address) == Color;
		}
		if (Struct && Struct->Struct == TBaseStructure<FVector>::Get())
		{
			// Vectors use the same reader: the first three components are X, Y and Z, in single
			// precision, and the alpha is ignored.
			return ReadColorValue(Value, true, Color) && *static_cast<const FVector*>(Address) == FVector(Color.R, Color.G, Color.B);
		}
		// The tool refuses every other type.
		return true;
	}

	/**
	 * edit_material: a successful set_property leaves the node's property holding the value asked for, as that
	 * property's type reads it (unless a later operation of the batch names the same node).
	 */
	void CheckExpressionProperties(const FEditSessionCall& Call, const FEditSessionReply& Reply, TArray<FString>& OutFailures)
	{
		// With a failed or rolled-back batch Material stays null and the loop does not run.
		const UMaterial* Material = Reply.bSuccess && !Reply.SaysRolledBack() ? OrlixAIUtils::FindMaterial(Call.Text(TEXT("material"))) : nullptr;
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num() && Material; ++Index)
		{
			const FJsonObject& Operation = *Operations[Index];
			const FString Node = Field(Operation, TEXT("node"));
			// A later operation may name the expression as "node" or, for a wire that ends at it,
			// as "to_node". Both release this operation from its promise.
			if (!Reply.OperationSucceeded(Index) || !Field(Operation, TEXT("action")).Equals(TEXT("set_property"), ESearchCase::IgnoreCase)
				|| NamedLater(Reply, Operations, Index, Node, {TEXT("node"), TEXT("to_node")}))
			{
				continue;
			}
			const UMaterialExpression* Expression = nullptr;
			for (const UMaterialExpression* Candidate : Material->GetExpressions())
			{
				// Keeps the first expression that fits and passes over the rest.
				Expression = !Expression && Candidate && Candidate->GetName().Equals(Node, ESearchCase::IgnoreCase) ? Candidate : Expression;
			}
			const FString PropertyName = Field(Operation, TEXT("property"));
			const FProperty* Property = Expression ? FindExpressionProperty(Expression->GetClass(), PropertyName) : nullptr;
			const TSharedPtr<FJsonValue> Value = Operation.TryGetField(TEXT("value"));
			// A success for an expression, property or value that is not there is itself a
			// failure, so this is reported and not skipped.
			if (!Property || !Value.IsValid())
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: set_property %s.%s said success, but the material has no such node or property"), Index, *Node, *PropertyName));
			}
			else if (!ExpressionValueHolds(*Expression, *Property, *Value))
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: set_property %s.%s said success, but the node holds '%s', not the value asked for"), Index, *Node,
					*PropertyName, *ValueText(*Property, Expression)));
			}
		}
	}

	/** A slot's value for a set_slot_property key, as numbers (alignments and sizing rules by their enum value); empty for a key the slot does not have. */
	TArray<double> SlotValue(const UPanelSlot* PanelSlot, const FString& Key)
	{
		// Left, top, right, bottom: the order in which RequestedSlotValue reads the four numbers
		// of a padding.
		auto Margin = [](const FMargin& Value) { return TArray<double>{Value.Left, Value.Top, Value.Right, Value.Bottom}; };
		// A generic lambda, since the slot classes share these getters by name but no base class
		// declares them. A null slot gives an empty list.
		auto Aligned = [&Key, &Margin](const auto* Slot) -> TArray<double> {
			if (!Slot)
			{
				return {};
			}
			if (Key == TEXT("padding"))
			{
				return Margin(Slot->GetPadding());
			}
			if (Key == TEXT("h_align"))
			{
				return {static_cast<double>(Slot->GetHorizontalAlignment())};
			}
			return Key == TEXT("v_align") ? TArray<double>{static_cast<double>(Slot->GetVerticalAlignment())} : TArray<double>();
		};
		// Box slots have a size rule and a fill weight on top of the padding and alignments, which
		// are left to Aligned.
		auto Box = [&Key, &Aligned](const auto* Slot) -> TArray<double> {
			if (Slot && Key == TEXT("size_rule"))
			{
				return {static_cast<double>(Slot->GetSize().SizeRule)};
			}
			return Slot && Key == TEXT("fill") ? TArray<double>{Slot->GetSize().Value} : Aligned(Slot);
		};
		if (const UCanvasPanelSlot* Canvas = Cast<UCanvasPanelSlot>(PanelSlot))
		{
			const FAnchors Anchors = Canvas->GetAnchors();
			// The key must be in lower case and names one entry. Anchors are listed as minimum X
			// and Y, then maximum X and Y, and a flag reads as 1 or 0, so that each value can be
			// compared as numbers.
			const TMap<FString, TArray<double>> Values = {{TEXT("position"), {Canvas->GetPosition().X, Canvas->GetPosition().Y}},
				{TEXT("size"), {Canvas->GetSize().X, Canvas->GetSize().Y}}, {TEXT("alignment"), {Canvas->GetAlignment().X, Canvas->GetAlignment().Y}},
				{TEXT("anchors"), {Anchors.Minimum.X, Anchors.Minimum.Y, Anchors.Maximum.X, Anchors.Maximum.Y}}, {TEXT("auto_size"), {Canvas->GetAutoSize() ? 1.0 : 0.0}},
				{TEXT("z_order"), {static_cast<double>(Canvas->GetZOrder())}}};
			// FindRef gives an empty list for an unknown key, which then differs from the
			// requested numbers and is reported.
			return Values.FindRef(Key);
		}
		if (const UGridSlot* Grid = Cast<UGridSlot>(PanelSlot))
		{
			const TMap<FString, TArray<double>> Values = {{TEXT("row"), {static_cast<double>(Grid->GetRow())}}, {TEXT("column"), {static_cast<double>(Grid->GetColumn())}},
				{TEXT("row_span"), {static_cast<double>(Grid->GetRowSpan())}}, {TEXT("column_span"), {static_cast<double>(Grid->GetColumnSpan())}}};
			return Values.FindRef(Key);
		}
		if (const UHorizontalBoxSlot* Horizontal = Cast<UHorizontalBoxSlot>(PanelSlot))
		{
			return Box(Horizontal);
		}
		if (const UVerticalBoxSlot* Vertical = Cast<UVerticalBoxSlot>(PanelSlot))
		{
			return Box(Vertical);
		}
		// A slot that is neither an overlay's nor a border's ends in a null cast, and with it in
		// an empty list.
		return Cast<UOverlaySlot>(PanelSlot) ? Aligned(Cast<UOverlaySlot>(PanelSlot)) : Aligned(Cast<UBorderSlot>(PanelSlot));
	}

	/**
	 * What a set_slot_property value asks of a key, in SlotValue's form: positions, sizes, anchors, paddings and fill
	 * in single precision (as slots keep them), the canvas alignment in double, whole numbers saturated, alignments
	 * and the sizing rule by their names in any letter case.
	 */
	TArray<double> RequestedSlotValue(const FString& Key, const FJsonValue& Value)
	{
		// Reads the first Count numbers of an array, or none when it has fewer. With bSingle each
		// is rounded to a float and widened again: 0.1 becomes the double nearest to 0.1f, which
		// is what a slot that stores floats gives back.
		auto Numbers = [&Value](int32 Count, bool bSingle) {
			TArray<double> Read;
			const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
			for (int32 Index = 0; Value.TryGetArray(Items) && Items->Num() >= Count && Index < Count; ++Index)
			{
				Read.Add(bSingle ? static_cast<float>((*Items)[Index]->AsNumber()) : (*Items)[Index]->AsNumber());
			}
			return Read;
		};
		if (Key == TEXT("position") || Key == TEXT("size") || Key == TEXT("alignment"))
		{
			return Numbers(2, Key != TEXT("alignment"));
		}
		if (Key == TEXT("anchors") || Key == TEXT("padding"))
		{
			return Numbers(4, true);
		}
		if (Key == TEXT("auto_size"))
		{
			return {Value.AsBool() ? 1.0 : 0.0};
		}
		if (Key == TEXT("fill"))
		{
			return {static_cast<float>(Value.AsNumber())};
		}
		if (Key == TEXT("size_rule"))
		{
			// Any text other than "fill" stands for the automatic rule.
			return {static_cast<double>(Value.AsString().ToLower() == TEXT("fill") ? ESlateSizeRule::Fill : ESlateSizeRule::Automatic)};
		}
		if (Key == TEXT("h_align") || Key == TEXT("v_align"))
		{
			// The first four entries are horizontal, the last four vertical. "center" and "fill"
			// occur in both halves with enum values of their own, so the search must stay in the
			// half of its axis: "fill" for v_align starts at index 4 and finds VAlign_Fill.
			const TPair<const TCHAR*, double> Alignments[] = {{TEXT("left"), HAlign_Left}, {TEXT("center"), HAlign_Center}, {TEXT("right"), HAlign_Right},
				{TEXT("fill"), HAlign_Fill}, {TEXT("top"), VAlign_Top}, {TEXT("center"), VAlign_Center}, {TEXT("bottom"), VAlign_Bottom}, {TEXT("fill"), VAlign_Fill}};
			const int32 First = Key == TEXT("h_align") ? 0 : 4;
			for (int32 Index = First; Index < First + 4; ++Index)
			{
				if (Value.AsString().ToLower() == Alignments[Index].Key)
				{
					return {Alignments[Index].Value};
				}
			}
			// An unknown alignment name gives an empty list, which no held alignment equals.
			return {};
		}
		// The keys not named above are whole numbers: the z-order, rows, columns and spans.
		return {static_cast<double>(OrlixAIUtils::SaturateToInt32(Value.AsNumber()))};
	}

	// Joins the numbers with commas, for failure messages only.
	FString NumbersText(const TArray<double>& Numbers)
	{
		TArray<FString> Texts;
		for (const double Number : Numbers)
		{
			Texts.Add(FString::SanitizeFloat(Number));
		}
		return FString::Join(Texts, TEXT(","));
	}

	/** One successful set_widget_property or set_slot_property: each value it was given is the widget's (or its slot's) after the batch. */
	void CheckWidgetValues(UWidget& Widget, const FJsonObject& Operation, bool bSlot, TArray<FString>& OutFailures)
	{
		const TSharedPtr<FJsonObject>* Properties = nullptr;
		// An operation without a "properties" object gave no values, so there is nothing to
		// compare.
		if (!Operation.TryGetObjectField(TEXT("properties"), Properties))
		{
			return;
		}
		// Keys are told apart without letter case, in the request as in the tool.
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Entry : (*Properties)->Values)
		{
			const FString& Key = Entry.Key;
			const TSharedPtr<FJsonValue>& Value = Entry.Value;
			if (bSlot)
			{
				const TArray<double> Held = SlotValue(Widget.Slot, Key.ToLower());
				// A JSON entry without a value asks for nothing and gives an empty list. It
				// matches only a key the slot does not have.
				const TArray<double> Asked = Value.IsValid() ? RequestedSlotValue(Key.ToLower(), *Value) : TArray<double>();
				// Lists of different length differ, so a key the slot lacks is caught without a
				// test of its own: Held is empty while Asked holds a number.
				if (Held != Asked)
				{
					OutFailures.Add(FString::Printf(TEXT("set_slot_property %s.%s said success, but the slot holds (%s), not (%s)"), *Widget.GetName(), *Key,
						*NumbersText(Held), *NumbersText(Asked)));
				}
				continue;
			}
			FString Text;
			const FProperty* Property = Widget.GetClass()->FindPropertyByName(FName(*Key));
			// A value that has no text form is treated as an empty text.
			if (!Value.IsValid() || !Value->TryGetString(Text))
			{
				Text.Reset();
			}
			// A property the widget's class does not have is passed over here, and so is one whose
			// import would make new objects.
			if (Property && !ImportsNewObjects(*Property) && !ImportedValueMatches(*Property, &Widget, Text))
			{
				OutFailures.Add(FString::Printf(TEXT("set_widget_property %s.%s to '%s' said success, but the widget holds '%s'"), *Widget.GetName(), *Key, *Text,
					*ValueText(*Property, &Widget)));
			}
		}
	}

	/**
	 * edit_widget: what a successful set_widget_property or set_slot_property was given is the widget's after the
	 * batch, unless a later operation of the batch names the widget, or removes, renames or replaces its panel.
	 */
	void CheckWidgetPropertyResults(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		const UWidgetBlueprint* Blueprint = Cast<UWidgetBlueprint>(Context.Blueprint);
		// Tree is null unless the batch succeeded, was kept and left a living widget Blueprint,
		// and a null Tree stops the loop below.
		UWidgetTree* Tree = Blueprint && !Blueprint->HasAnyFlags(RF_MirroredGarbage) && Reply.bSuccess && !Reply.SaysRolledBack() ? Blueprint->WidgetTree.Get() : nullptr;
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		for (int32 Index = 0; Index < Operations.Num() && Tree; ++Index)
		{
			const FString Action = Field(*Operations[Index], TEXT("action"));
			const bool bSlot = Action.Equals(TEXT("set_slot_property"), ESearchCase::IgnoreCase);
			const FString Name = Field(*Operations[Index], TEXT("name"));
			UWidget* Widget = Name.IsEmpty() ? nullptr : Tree->FindWidget(FName(*Name));
			const UPanelWidget* Panel = Widget ? Widget->GetParent() : nullptr;
			// A panel's own property or slot edit leaves its children's slots as they are.
			bool bPanelChangedLater = false;
			for (int32 Later = Index + 1; Later < Operations.Num() && Panel; ++Later)
			{
				// Removing, renaming or replacing the panel can give the child another slot, so a
				// later successful operation of that kind on the panel ends the promise. Actions
				// starting with "set_" do not count.
				bPanelChangedLater |= Reply.OperationSucceeded(Later) && !Field(*Operations[Later], TEXT("action")).StartsWith(TEXT("set_"), ESearchCase::IgnoreCase)
					&& Field(*Operations[Later], TEXT("name")).Equals(Panel->GetName(), ESearchCase::IgnoreCase);
			}
			// "new_name" is included because a later rename can give this name to a different
			// widget, which would then be checked by mistake.
			const bool bNamedLater = bPanelChangedLater || NamedLater(Reply, Operations, Index, Name, {TEXT("name"), TEXT("new_name")});
			// A slot check also needs a slot, which the root widget does not have.
			if (!Reply.OperationSucceeded(Index) || !Widget || bNamedLater || (bSlot && !Widget->Slot)
				|| !(bSlot || Action.Equals(TEXT("set_widget_property"), ESearchCase::IgnoreCase)))
			{
				continue;
			}
			TArray<FString> Failures;
			CheckWidgetValues(*Widget, *Operations[Index], bSlot, Failures);
			for (const FString& Failure : Failures)
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: %s"), Index, *Failure));
			}
		}
	}

	// The spelling used for flags on both sides of the comparison, so they can be compared as text
	// with the reply.
	FString BoolText(bool bValue)
	{
		return bValue ? TEXT("true") : TEXT("false");
	}

	/** A transition's value of a key of "properties_applied", in the reply's text form; empty for a key it does not have. */
	FString TransitionValueText(const UAnimStateTransitionNode& Transition, const FString& Key)
	{
		// Read by reflection. If the class has no such flag, the value reads as empty and cannot
		// equal a reported one.
		const FBoolProperty* Disabled = CastField<FBoolProperty>(UAnimStateTransitionNode::StaticClass()->FindPropertyByName(TEXT("bDisabled")));
		// Times are written with three decimals, as RequestedTransitionText writes them: 0.25
		// becomes "0.250". Differences below that do not show.
		const TMap<FString, FString> Values = {{TEXT("crossfade_duration"), FString::Printf(TEXT("%.3f"), Transition.CrossfadeDuration)},
			{TEXT("priority_order"), FString::Printf(TEXT("%d"), Transition.PriorityOrder)},
			{TEXT("automatic_rule"), BoolText(Transition.bAutomaticRuleBasedOnSequencePlayerInState)},
			{TEXT("automatic_rule_trigger_time"), FString::Printf(TEXT("%.3f"), Transition.AutomaticRuleTriggerTime)}, {TEXT("bidirectional"), BoolText(Transition.Bidirectional)},
			{TEXT("disabled"), Disabled ? BoolText(Disabled->GetPropertyValue_InContainer(&Transition)) : FString()}};
		return Values.FindRef(Key);
	}

	/** What the operation asks of a key of "properties_applied", in the same text form; empty where it asks nothing of it. */
	FString RequestedTransitionText(const FJsonObject& Operation, const FString& Key)
	{
		double Number = 0.0;
		bool bFlag = false;
		// An empty result means the operation does not have the key. The later loop relies on this
		// to tell "not asked for" from a value such as "0" or "false".
		if (Key == TEXT("priority_order"))
		{
			return Operation.TryGetNumberField(Key, Number) ? FString::Printf(TEXT("%d"), OrlixAIUtils::SaturateToInt32(Number)) : FString();
		}
		if (Key == TEXT("crossfade_duration") || Key == TEXT("automatic_rule_trigger_time"))
		{
			return Operation.TryGetNumberField(Key, Number) ? FString::Printf(TEXT("%.3f"), static_cast<float>(Number)) : FString();
		}
		// The remaining keys are flags. A key that is not a field of the operation, or holds no
		// boolean, gives an empty text.
		return Operation.TryGetBoolField(Key, bFlag) ? BoolText(bFlag) : FString();
	}

	/**
	 * manage_state_machine: each property a successful add_transition or set_transition_properties lists as applied
	 * is what the operation asked for and the transition's after the batch, and each one asked for is listed (unless
	 * a later operation of the batch edits or deletes transitions or states).
	 */
	void CheckTransitionProperties(const FJsonObject& Operation, const FJsonObject& Result, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		// The transition the reply's address leads to (the address itself is checked on its own), else the one of that name.
		const FString Address = Field(Result, TEXT("graph_address"));
		// The address is preferred because a transition's name is unique only within its state
		// machine, and two machines may each have one of that name.
		const UEdGraph* Bound = Address.IsEmpty() ? nullptr : OrlixAIUtils::FindGraph(Context.Blueprint, Address);
		const UAnimStateTransitionNode* Transition = Bound ? Cast<UAnimStateTransitionNode>(Bound->GetOuter()) : nullptr;
		// The list to walk is empty when the address already gave a transition, so the search by
		// name is only the fallback.
		for (UEdGraphNode* Node : Transition ? TArray<UEdGraphNode*>() : AllNodes(Context.Blueprint))
		{
			Transition = Node->IsA(UAnimStateTransitionNode::StaticClass()) && EqualsExactly(Node->GetName(), Field(Result, TEXT("transition")))
				? Cast<UAnimStateTransitionNode>(Node)
				: Transition;
		}
		TArray<FString> Applied;
		// The reply lists its properties as "key=value" pairs joined by ", ", for example
		// "priority_order=2, disabled=true".
		Field(Result, TEXT("properties_applied")).ParseIntoArray(Applied, TEXT(", "));
		for (const FString& Entry : Applied)
		{
			FString Key;
			FString Value;
			// An entry without "=" has no value to compare, and one marked as unsupported does not
			// claim that anything was applied.
			if (!Entry.Split(TEXT("="), &Key, &Value) || Value.StartsWith(TEXT("unsupported")))
			{
				continue;
			}
			const UEnum* BlendModes = StaticEnum<EAlphaBlendOption>();
			// An enum value may be known by its short name or by the one with the prefix, so both
			// are tried. A value that is in neither form stays INDEX_NONE and equals no real mode.
			const int64 BlendMode = BlendModes->GetValueByNameString(Value) != INDEX_NONE ? BlendModes->GetValueByNameString(Value)
																				  : BlendModes->GetValueByNameString(TEXT("EAlphaBlendOption::") + Value);
			const bool bBlendMode = EqualsExactly(Key, TEXT("blend_mode"));
			FString Held = TEXT("(no transition of that name)");
			if (Transition && bBlendMode)
			{
				// The reply repeats the mode as asked (any letter case, with or without the enum's prefix).
				const int64 Mode = static_cast<int64>(Transition->BlendMode);
				// The modes are compared by number. If they agree, Held takes the reply's own
				// spelling so that the text comparison below passes; otherwise it names the mode
				// held.
				Held = BlendMode == Mode ? Value : BlendModes->GetNameStringByValue(Mode);
			}
			else if (Transition)
			{
				Held = TransitionValueText(*Transition, Key);
			}
			const FString Asked = bBlendMode ? Field(Operation, TEXT("blend_mode")) : RequestedTransitionText(Operation, Key);
			// The reported value has to agree on both sides: with what the transition holds and
			// with what the operation asked for.
			if (!EqualsExactly(Held, Value) || !EqualsExactly(Asked, Value))
			{
				OutFailures.Add(FString::Printf(TEXT("%s listed %s=%s as applied, but the transition holds '%s' and the operation asked for '%s'"), *Field(Operation, TEXT("action")),
					*Key, *Value, *Held, *Asked));
			}
		}
		// The reverse direction: what was asked for must have been listed. The blend mode is not
		// among these keys.
		for (const TCHAR* Key : {TEXT("crossfade_duration"), TEXT("priority_order"), TEXT("automatic_rule"), TEXT("automatic_rule_trigger_time"), TEXT("bidirectional"),
				 TEXT("disabled")})
		{
			// The "=" is part of the prefix, so that "automatic_rule_trigger_time=0.100" is not
			// taken for "automatic_rule".
			const bool bListed = Applied.ContainsByPredicate([Key](const FString& Entry) { return Entry.StartsWith(FString(Key) + TEXT("="), ESearchCase::CaseSensitive); });
			if (!bListed && !RequestedTransitionText(Operation, Key).IsEmpty())
			{
				OutFailures.Add(FString::Printf(TEXT("%s asked for %s, which its reply does not list as applied"), *Field(Operation, TEXT("action")), Key));
			}
		}
	}

	void CheckTransitionResults(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		const TArray<TSharedPtr<FJsonObject>> Operations = Call.Operations();
		// A later successful edit or deletion ends the check whichever transition it touched,
		// since the two are not matched. Deleting a state counts because its transitions go with
		// it.
		auto EditsTransitionsLater = [&Reply, &Operations](int32 Index) {
			for (int32 Later = Index + 1; Later < Operations.Num(); ++Later)
			{
				const FString Action = Field(*Operations[Later], TEXT("action"));
				if (Reply.OperationSucceeded(Later)
					&& (Action.Equals(TEXT("set_transition_properties"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("delete_transition"), ESearchCase::IgnoreCase)
						|| Action.Equals(TEXT("delete_state"), ESearchCase::IgnoreCase)))
				{
					return true;
				}
			}
			return false;
		};
		for (int32 Index = 0; Index < Operations.Num(); ++Index)
		{
			const FString Action = Field(*Operations[Index], TEXT("action"));
			const bool bSetsProperties = Action.Equals(TEXT("add_transition"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("set_transition_properties"), ESearchCase::IgnoreCase);
			if (!bSetsProperties || !Reply.OperationSucceeded(Index) || EditsTransitionsLater(Index))
			{
				continue;
			}
			TArray<FString> Failures;
			// OperationSucceeded has been tested above, so the result at Index can be read.
			CheckTransitionProperties(*Operations[Index], *Reply.Results[Index], Context, Failures);
			for (const FString& Failure : Failures)
			{
				OutFailures.Add(FString::Printf(TEXT("operation %d: %s"), Index, *Failure));
			}
		}
	}

	/** set_material_instance_parameter: a scalar or vector override a successful entry set holds its value (the last entry of a name wins). */
	void CheckInstanceParameters(const FEditSessionCall& Call, const FEditSessionReply& Reply, TArray<FString>& OutFailures)
	{
		// Stays null for a failed call and for a base material, which holds no overrides.
		const UMaterialInstance* Instance = Reply.bSuccess ? Cast<UMaterialInstance>(OrlixAIUtils::FindMaterialInterface(Call.Text(TEXT("instance")))) : nullptr;
		const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
		const TArray<TSharedPtr<FJsonValue>>* Results = nullptr;
		if (!Instance || !Call.Args->TryGetArrayField(TEXT("parameters"), Entries) || !Reply.Data.IsValid() || !Reply.Data->TryGetArrayField(TEXT("parameters"), Results))
		{
			return;
		}
		// The reply has one result per entry, under "parameters".
		auto Succeeded = [Results](int32 Index) {
			bool bSucceeded = false;
			// The type is tested before the value is read as an object, since an entry of the
			// reply need not be one.
			return Results->IsValidIndex(Index) && (*Results)[Index]->Type == EJson::Object && (*Results)[Index]->AsObject()->TryGetBoolField(TEXT("success"), bSucceeded)
				&& bSucceeded;
		};
		for (int32 Index = 0; Index < Entries->Num(); ++Index)
		{
			const TSharedPtr<FJsonObject> Entry = (*Entries)[Index]->Type == EJson::Object ? (*Entries)[Index]->AsObject() : nullptr;
			const FString Name = Entry.IsValid() ? Field(*Entry, TEXT("name")) : FString();
			const FString Type = Entry.IsValid() ? Field(*Entry, TEXT("type")) : FString();
			bool bLaterSameName = false;
			for (int32 Later = Index + 1; Later < Entries->Num(); ++Later)
			{
				const TSharedPtr<FJsonObject> Other = (*Entries)[Later]->Type == EJson::Object ? (*Entries)[Later]->AsObject() : nullptr;
				// The type is not compared, so a later vector entry also ends the check of a
				// scalar with the same name. A later entry that failed does not count.
				bLaterSameName |= Other.IsValid() && Succeeded(Later) && Field(*Other, TEXT("name")).Equals(Name, ESearchCase::IgnoreCase);
			}
			if (!Succeeded(Index) || bLaterSameName)
			{
				continue;
			}
			if (Type.Equals(TEXT("scalar"), ESearchCase::IgnoreCase))
			{
				double Value = 0.0;
				// An entry without a number is expected to hold 0.
				Entry->TryGetNumberField(TEXT("value"), Value);
				const FScalarParameterValue* Override = Instance->ScalarParameterValues.FindByPredicate([&Name](const FScalarParameterValue& Candidate) {
					// Compared as FName, which ignores letter case, as the parameters themselves
					// are looked up.
					return Candidate.ParameterInfo.Name == FName(*Name);
				});
				// The value is compared in single precision, the type in which the override is
				// stored. An override that is not there is a failure too.
				if (!Override || Override->ParameterValue != static_cast<float>(Value))
				{
					OutFailures.Add(FString::Printf(TEXT("entry %d: scalar '%s' set to %g said success, but the instance holds %s"), Index, *Name, Value,
						Override ? *FString::Printf(TEXT("%g"), Override->ParameterValue) : TEXT("no override")));
				}
			}
			FLinearColor Color;
			const TSharedPtr<FJsonValue> Value = Entry->TryGetField(TEXT("value"));
			// Only arrays are read as colours here. A value in another form is not checked,
			// because what it should give is not known.
			if (Type.Equals(TEXT("vector"), ESearchCase::IgnoreCase) && Value.IsValid() && ReadColorValue(*Value, false, Color))
			{
				const FVectorParameterValue* Override = Instance->VectorParameterValues.FindByPredicate([&Name](const FVectorParameterValue& Candidate) {
					return Candidate.ParameterInfo.Name == FName(*Name);
				});
				if (!Override || Override->ParameterValue != Color)
				{
					const FLinearColor Held = Override ? Override->ParameterValue : FLinearColor();
					OutFailures.Add(FString::Printf(TEXT("entry %d: vector '%s' set to (%g,%g,%g,%g) said success, but the instance holds %s"), Index, *Name, Color.R, Color.G,
						Color.B, Color.A, Override ? *FString::Printf(TEXT("(%g,%g,%g,%g)"), Held.R, Held.G, Held.B, Held.A) : TEXT("no override")));
				}
			}
		}
	}

	/** manage_material: every setting the reply lists as applied is the material's after the call, as the reply's own summary says too. */
	void CheckMaterialSettings(const FEditSessionCall& Call, const FEditSessionReply& Reply, TArray<FString>& OutFailures)
	{
		const TArray<TSharedPtr<FJsonValue>>* Applied = nullptr;
		if (!Reply.bSuccess || !Reply.Data.IsValid() || !Reply.Data->TryGetArrayField(TEXT("applied"), Applied))
		{
			return;
		}
		for (const TSharedPtr<FJsonValue>& Entry : *Applied)
		{
			const TSharedPtr<FJsonObject> Object = Entry->Type == EJson::Object ? Entry->AsObject() : nullptr;
			const FString Setting = Object.IsValid() ? Field(*Object, TEXT("field")) : FString();
			const FString Value = Object.IsValid() ? Field(*Object, TEXT("value")) : FString();
			FString Requested;
			bool bRequestedBool = false;
			// two_sided is a boolean in the call, and the others are texts. It is turned into
			// "true" or "false" below so that one comparison serves both.
			const bool bAsked = Setting == TEXT("two_sided") ? Call.Args->TryGetBoolField(TEXT("two_sided"), bRequestedBool) : Call.Args->TryGetStringField(*Setting, Requested);
			if (Setting == TEXT("two_sided"))
			{
				Requested = bRequestedBool ? TEXT("true") : TEXT("false");
			}
			// The reply has to repeat the value just as the call gave it, and must not list a
			// setting the call left out.
			if (!bAsked || !EqualsExactly(Requested, Value))
			{
				OutFailures.Add(FString::Printf(TEXT("reported %s '%s' applied, which the call did not ask for ('%s')"), *Setting, *Value, *Requested));
				continue;
			}
			// The call may name a value with or without its enum prefix (BLEND_Masked or Masked), in any letter case; the
			// summary names it as its enum does, with or without the prefix.
			FString Summary;
			bool bSummaryBool = false;
			const bool bSummarised = Setting == TEXT("two_sided") ? Reply.Data->TryGetBoolField(TEXT("two_sided"), bSummaryBool) : Reply.Data->TryGetStringField(*Setting, Summary);
			if (Setting == TEXT("two_sided"))
			{
				Summary = bSummaryBool ? TEXT("true") : TEXT("false");
			}
			// With a value of "Masked" and a summary of "BLEND_Masked", the second test holds;
			// with the two swapped, the third does. The "_" keeps one name from matching the end
			// of a longer word.
			const bool bSame = Summary.Equals(Value, ESearchCase::IgnoreCase) || Summary.EndsWith(TEXT("_") + Value, ESearchCase::IgnoreCase)
				|| Value.EndsWith(TEXT("_") + Summary, ESearchCase::IgnoreCase);
			if (!bSummarised || !bSame)
			{
				OutFailures.Add(FString::Printf(TEXT("reported %s '%s' applied, but the material's %s is '%s' after the call"), *Setting, *Value, *Setting, *Summary));
			}
		}
	}

	/** Asset tools: what was created, deleted, renamed or moved is where the reply says, and the ledger follows. */
	void CheckAssetReply(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, FEditSessionLedger& Ledger,
		TArray<FString>& OutFailures)
	{
		if (!Reply.bSuccess || !Reply.Data.IsValid())
		{
			return;
		}
		const FString Created = Field(*Reply.Data, TEXT("asset_path"));
		const FString Result = Field(*Reply.Data, TEXT("result_path"));
		const FString Action = Call.Text(TEXT("action"));
		const FString& Source = Context.AssetPackage;
		// manage_asset reports its new place in "result_path", the creating tools in "asset_path".
		const FString NewPath = Call.Tool == TEXT("manage_asset") ? Result : Created;
		if (Call.Tool == TEXT("manage_asset") && Action.Equals(TEXT("delete"), ESearchCase::IgnoreCase))
		{
			// After a deletion there is no new place to look at, so only the ledger changes.
			Ledger.Remove(Source);
			return;
		}
		// Saving moves nothing, and a reply without a path promises no place.
		if (NewPath.IsEmpty() || (Call.Tool == TEXT("manage_asset") && Action.Equals(TEXT("save"), ESearchCase::IgnoreCase)))
		{
			return;
		}
		const FString Package = FPackageName::ObjectPathToPackageName(NewPath);
		// Builds the object path, such as "/Game/UI/Menu.Menu", and looks in memory only. The
		// asset must already be there after the call; nothing is loaded to make it so.
		UObject* Asset = StaticFindObject(UObject::StaticClass(), nullptr, *(Package + TEXT(".") + FPackageName::GetShortName(Package)));
		if (!Asset)
		{
			OutFailures.Add(FString::Printf(TEXT("reported %s, where no asset is"), *NewPath));
			return;
		}
		EEditSessionAssetKind Kind = FEditSessionLedger::KindOfClass(Asset->GetClass()->GetName());
		// An asset that was renamed, moved or copied keeps the kind the ledger has for its source.
		// It is copied out here, before the source's entry is removed.
		if (const FEditSessionAsset* Known = Ledger.Find(Source); Known && Call.Tool == TEXT("manage_asset"))
		{
			Kind = Known->Kind;
		}
		if (Call.Tool == TEXT("manage_asset") && (Action.Equals(TEXT("rename"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("move"), ESearchCase::IgnoreCase)))
		{
			// The old entry goes before the new one is added, so that an asset moved onto its own
			// path still ends up in the ledger. The old path is remembered as left behind.
			Ledger.Remove(Source);
			Ledger.LeftBehind.Add(Source);
		}
		Ledger.Add(Package, Kind);
	}

	/** A search lists assets: never a Blueprint's generated class. */
	void CheckSearchReply(const FEditSessionReply& Reply, TArray<FString>& OutFailures)
	{
		const TArray<TSharedPtr<FJsonValue>>* Assets = nullptr;
		if (!Reply.Data.IsValid() || !Reply.Data->TryGetArrayField(TEXT("assets"), Assets))
		{
			return;
		}
		for (const TSharedPtr<FJsonValue>& Asset : *Assets)
		{
			const TSharedPtr<FJsonObject> Object = Asset->AsObject();
			// The ending fits the generated classes of plain, widget and animation Blueprints
			// alike.
			if (Object.IsValid() && Field(*Object, TEXT("asset_type")).EndsWith(TEXT("GeneratedClass")))
			{
				OutFailures.Add(FString::Printf(TEXT("listed %s, a generated class, as an asset"), *Field(*Object, TEXT("asset_path"))));
			}
		}
	}

	/**
	 * An export keeps every default value a user set, byte for byte, in the node text it writes (stripped or not),
	 * so that pasting it back gives the same values.
	 */
	void CheckExportKeepsDefaults(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context, TArray<FString>& OutFailures)
	{
		FString Text;
		const UEdGraph* Graph = Context.Blueprint ? OrlixAIUtils::FindGraph(Context.Blueprint, Call.Text(TEXT("graph"))) : nullptr;
		if (!Graph || !Reply.Data.IsValid() || !Reply.Data->TryGetStringField(TEXT("t3d"), Text))
		{
			return;
		}
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			// The node's text is found by its name. A node that is not in the text is passed over
			// here; this check is about values only.
			const int32 Begin = Node ? Text.Find(FString::Printf(TEXT("Name=\"%s\""), *Node->GetName()), ESearchCase::CaseSensitive) : INDEX_NONE;
			if (Begin == INDEX_NONE)
			{
				continue;
			}
			const int32 End = Text.Find(TEXT("End Object"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Begin);
			// The search is kept to the text up to the next "End Object", so that an equal default
			// of a later node does not count for this one. Without an end, the rest of the text is
			// taken.
			const FString Block = Text.Mid(Begin, End == INDEX_NONE ? MAX_int32 : End - Begin);
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				// Only visible inputs whose value differs from the one the node made for itself
				// are held to the promise, since only those were set on purpose.
				if (!Pin || Pin->bHidden || Pin->Direction != EGPD_Input || Pin->DefaultValue.IsEmpty()
					|| Pin->DefaultValue.Equals(Pin->AutogeneratedDefaultValue, ESearchCase::CaseSensitive))
				{
					continue;
				}
				// The text form escapes special characters, so the expected text must too: a value
				// say "hi" is looked for as DefaultValue="say \"hi\"".
				const FString Expected = TEXT("DefaultValue=\"") + Pin->DefaultValue.ReplaceCharWithEscapedChar() + TEXT("\"");
				if (!Block.Contains(Expected, ESearchCase::CaseSensitive))
				{
					OutFailures.Add(FString::Printf(TEXT("wrote %s.%s without its default value %s"), *Node->GetName(), *Pin->PinName.ToString(), *Expected));
				}
			}
		}
	}

	/** A layout is stable: the same layout once more moves nothing. */
	void CheckLayoutIsStable(FOrlixAIModule& Module, const FEditSessionCall& Call, const FEditSessionReply& Reply, TArray<FString>& OutFailures)
	{
		if (!Reply.bSuccess)
		{
			return;
		}
		// This runs the tool a second time on the live project, so a layout that is not stable
		// moves nodes again here. CheckReply calls it last, after the checks that read the state
		// the call left.
		const FEditSessionReply Again = EditSessionTools::Execute(Module, Call);
		double Moved = 0.0;
		if (Again.bSuccess && Again.Data.IsValid() && Again.Data->TryGetNumberField(TEXT("nodes_moved"), Moved) && Moved > 0.0)
		{
			OutFailures.Add(FString::Printf(TEXT("the same layout run again moved %d node(s)"), static_cast<int32>(Moved)));
		}
	}

	int32 CountNodes(const UEdGraph* Graph, const UClass* Class)
	{
		// Nodes of derived classes count as well.
		int32 Count = 0;
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			Count += Node && Node->IsA(Class) ? 1 : 0;
		}
		return Count;
	}
}

void FEditSessionGrants::AllowPackage(const FString& Package, int32 Operation)
{
	// Covers each fact of the package, whatever its subjects. The operation index is kept so that
	// Settle can test it.
	Grants.Add({EKind::Package, Package, FString(), Operation});
}

void FEditSessionGrants::AllowSubject(const FString& Package, const FString& Subject, int32 Operation)
{
	Grants.Add({EKind::Subject, Package, Subject, Operation});
}

void FEditSessionGrants::AllowMention(const FString& Text, int32 Operation)
{
	// An empty text could be found in any fact, so it gives no grant.
	if (!Text.IsEmpty())
	{
		Grants.Add({EKind::Mention, FString(), Text, Operation});
	}
}

// Has to run after the reply and before Allows, because grants are handed out for what a call
// intends, not for what it did. A grant without an operation follows the success of the whole
// reply, and a rollback drops them all.
void FEditSessionGrants::Settle(const FEditSessionReply& Reply)
{
	const bool bRolledBack = Reply.SaysRolledBack();
	Grants.RemoveAll([&Reply, bRolledBack](const FGrant& Grant) {
		const bool bSucceeded = Grant.Operation == INDEX_NONE ? Reply.bSuccess : Reply.OperationSucceeded(Grant.Operation);
		return bRolledBack || !bSucceeded;
	});
}

bool FEditSessionGrants::Allows(const FEditSessionFactRef& Fact, const FString& ReplyText) const
{
	for (const FGrant& Grant : Grants)
	{
		// Package names must match exactly, since packages that differ only in letter case are
		// distinct. Mentions do not use this, as they hold in each package.
		const bool bPackage = Grant.Package.Equals(Fact.Package, ESearchCase::CaseSensitive);
		switch (Grant.Kind)
		{
		case EKind::Package:
			if (bPackage)
			{
				return true;
			}
			break;
		case EKind::Subject:
			// One granted subject is enough, so a fact about two nodes may change when either of
			// them was granted.
			if (bPackage && Fact.Subjects->ContainsByPredicate([&Grant](const FString& Subject) { return IsSubjectMatch(Grant.Value, Subject); }))
			{
				return true;
			}
			break;
		case EKind::Mention:
			if (Fact.Fact.Contains(Grant.Value, ESearchCase::CaseSensitive))
			{
				return true;
			}
			break;
		}
	}
	// A link the reply names a wire of, both its ends, is one the reply owns up to (a wire it replaced, a link it
	// dropped). The ends come in the order of the link's wires: its output, each knot's input and output, its input.
	TArray<FString> Ends;
	for (const FString& Subject : *Fact.Subjects)
	{
		if (Subject.StartsWith(TEXT("end:")))
		{
			Ends.Add(Subject.RightChop(4));
		}
	}
	// The ends are read in pairs, one pair for each wire. Output, knot input, knot output, input
	// gives two wires: output to knot, and knot to input. Naming both ends of one of them is
	// enough; an end without a partner is ignored.
	for (int32 Index = 0; Index + 1 < Ends.Num(); Index += 2)
	{
		if (ReplyText.Contains(Ends[Index], ESearchCase::CaseSensitive) && ReplyText.Contains(Ends[Index + 1], ESearchCase::CaseSensitive))
		{
			return true;
		}
	}
	return false;
}

FString EditSessionRules::GraphIdentity(const UEdGraph* Graph)
{
	const UEdGraphNode* Owner = Graph ? Cast<UEdGraphNode>(Graph->GetOuter()) : nullptr;
	// A graph inside a node is known by the node's GUID, any other by its own. The "node " and
	// "graph " prefixes keep the two apart. A null graph gives "graph " with nothing after it.
	return Owner ? TEXT("node ") + GuidText(Owner->NodeGuid) : TEXT("graph ") + (Graph ? GuidText(Graph->GraphGuid) : FString());
}

// Must run before the call, since it records what the call may change or delete. A call that names
// no Blueprint leaves those fields at their defaults.
FEditSessionCallContext EditSessionRules::Prepare(const FEditSessionCall& Call)
{
	FEditSessionCallContext Context;
	Context.Blueprint = CallBlueprint(Call);
	if (Context.Blueprint)
	{
		Context.Package = Context.Blueprint->GetOutermost()->GetName();
		Context.Descendants = DescendantPackages(Context.Blueprint);
		Context.StatusBefore = Context.Blueprint->Status;
		// Kept as the set that NewNodes later subtracts from the nodes found after the call.
		for (const UEdGraphNode* Node : AllNodes(Context.Blueprint))
		{
			Context.NodesBefore.Add(Node);
		}
	}
	if (Call.Tool == TEXT("inject_t3d"))
	{
		ReadPastedLinks(Call, Context);
	}
	if (Call.Tool == TEXT("manage_asset"))
	{
		Context.AssetPackage = AssetPackage(Call.Text(TEXT("asset_path")));
	}
	if (Call.Tool == TEXT("edit_widget"))
	{
		Context.WidgetsBefore = WidgetPlaces(Context.Blueprint);
	}
	// Comes last, because the grants read the package, the descendants and the asset package set
	// above.
	PrepareGrants(Call, Context);
	return Context;
}

void EditSessionRules::CheckReply(FOrlixAIModule& Module, const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context,
	FEditSessionLedger& Ledger, int32 CallIndex, TArray<FString>& OutFailures)
{
	// Without an envelope there are no results to compare, so this is the only failure reported.
	if (!Reply.bEnvelope)
	{
		OutFailures.Add(TEXT("replied with no JSON envelope"));
		return;
	}
	const FString& Tool = Call.Tool;
	// A rolled-back batch has taken its nodes away again, so it owes no names for them.
	if (Reply.bSuccess && (Tool == TEXT("inject_t3d") || Tool == TEXT("insert_node") || Tool == TEXT("edit_graph")) && !Reply.SaysRolledBack())
	{
		CheckNewNodesNamed(Reply, Context, OutFailures);
	}
	if (Reply.bSuccess && Tool == TEXT("inject_t3d"))
	{
		CheckPastedLinks(Reply, Context, OutFailures);
	}
	if (Reply.bSuccess && Tool == TEXT("insert_node"))
	{
		CheckInsertedVariable(Context, OutFailures);
	}
	// The overall success is not asked for here: the checks below look at each operation's own
	// result.
	if (Tool == TEXT("manage_state_machine") && Context.Blueprint)
	{
		CheckStateMachineReply(Call, Reply, Context, Ledger, CallIndex, OutFailures);
		CheckTransitionResults(Call, Reply, Context, OutFailures);
	}
	if (Tool == TEXT("manage_components"))
	{
		CheckComponentProperties(Call, Reply, Context, OutFailures);
	}
	if (Tool == TEXT("manage_blueprint"))
	{
		CheckManageBlueprintReply(Call, Reply, Context, OutFailures);
	}
	if (Tool == TEXT("edit_widget"))
	{
		// The tree's shape is checked first, then the values in it; a widget that is gone is
		// reported by the first check and skipped by the second.
		CheckEditWidgetReply(Call, Reply, Context, OutFailures);
		CheckWidgetPropertyResults(Call, Reply, Context, OutFailures);
	}
	if (Tool == TEXT("edit_material"))
	{
		CheckExpressionProperties(Call, Reply, OutFailures);
	}
	if (Reply.bSuccess && Tool == TEXT("edit_graph") && !Reply.SaysRolledBack())
	{
		CheckEditGraphResults(Call, Reply, Context, OutFailures);
	}
	if (Tool == TEXT("manage_animation"))
	{
		CheckAnimationResults(Call, Reply, OutFailures);
	}
	if (Tool == TEXT("set_material_instance_parameter"))
	{
		CheckInstanceParameters(Call, Reply, OutFailures);
	}
	if (Tool == TEXT("manage_material"))
	{
		CheckMaterialSettings(Call, Reply, OutFailures);
	}
	// These tools change which assets exist, so their check also writes to the ledger.
	if (Tool == TEXT("create_asset") || Tool == TEXT("create_material_instance") || Tool == TEXT("manage_asset"))
	{
		CheckAssetReply(Call, Reply, Context, Ledger, OutFailures);
	}
	if (Reply.bSuccess && Tool == TEXT("export_t3d"))
	{
		CheckExportKeepsDefaults(Call, Reply, Context, OutFailures);
	}
	if (Tool == TEXT("search_assets"))
	{
		CheckSearchReply(Reply, OutFailures);
	}
	// Kept at the end, because this check runs the layout again.
	if (Tool == TEXT("layout_graph"))
	{
		CheckLayoutIsStable(Module, Call, Reply, OutFailures);
	}
}

void EditSessionRules::CheckStructure(const TArray<UBlueprint*>& Blueprints, TArray<FString>& OutFailures)
{
	for (UBlueprint* Blueprint : Blueprints)
	{
		// A Blueprint that reports an error, or has not been compiled since its last change, makes
		// no claim to be whole. Only those whose status says the compile went through are looked
		// at.
		if (Blueprint->Status == BS_Error || Blueprint->Status == BS_Unknown || Blueprint->Status == BS_Dirty)
		{
			continue;
		}
		for (const UEdGraph* Graph : Blueprint->FunctionGraphs)
		{
			if (!Graph)
			{
				continue;
			}
			// An animation Blueprint keeps its animation graphs among the function graphs. Those
			// end in a root node instead of starting at a function entry.
			const bool bAnimation = Graph->IsA(UAnimationGraph::StaticClass());
			const int32 Count = CountNodes(Graph, bAnimation ? UAnimGraphNode_Root::StaticClass() : UK2Node_FunctionEntry::StaticClass());
			// None and several are both failures: the graph needs exactly one such node.
			if (Count != 1)
			{
				OutFailures.Add(FString::Printf(TEXT("%s compiles clean with %s %s holding %d %s node(s)"), *Blueprint->GetPathName(),
					bAnimation ? TEXT("animation graph") : TEXT("function graph"), *Graph->GetName(), Count, bAnimation ? TEXT("output pose") : TEXT("entry")));
			}
		}
		for (UEdGraphNode* Node : AllNodes(Blueprint))
		{
			const UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node);
			// A state machine node without its graph has no states to run, yet the status says the
			// Blueprint compiled.
			if (Machine && !Machine->EditorStateMachineGraph)
			{
				OutFailures.Add(FString::Printf(TEXT("%s compiles clean with state machine node %s that has no graph"), *Blueprint->GetPathName(), *Node->GetName()));
			}
		}
	}
}

void EditSessionRules::CheckWidgetTree(const UBlueprint* Blueprint, TArray<FString>& OutFailures)
{
	// The cast gives null for other Blueprints and for a null pointer, and the function then
	// reports nothing.
	const UWidgetBlueprint* Widget = Cast<UWidgetBlueprint>(Blueprint);
	const UWidgetTree* Tree = Widget ? Widget->WidgetTree.Get() : nullptr;
	if (!Tree)
	{
		return;
	}
	const FString Path = Widget->GetPathName();
	// Parents as the panels hold them, counted over every panel of the tree.
	TMap<const UWidget*, int32> Holders;
	TArray<UObject*> Inner;
	GetObjectsWithOuter(Tree, Inner, false);
	for (const UObject* Object : Inner)
	{
		const UPanelWidget* Panel = Cast<UPanelWidget>(Object);
		for (int32 Index = 0; Panel && Index < Panel->GetChildrenCount(); ++Index)
		{
			if (const UWidget* Child = Panel->GetChildAt(Index))
			{
				// Counts how many times a widget is held, by whichever panel. A widget listed
				// twice in one panel counts twice.
				++Holders.FindOrAdd(Child);
			}
		}
	}
	// Walked with a visited set, so that a cycle is reported instead of followed.
	TSet<const UWidget*> Reached;
	TArray<const UWidget*> Work;
	if (Tree->RootWidget)
	{
		Work.Add(Tree->RootWidget);
	}
	while (!Work.IsEmpty())
	{
		const UWidget* Current = Work.Pop();
		bool bSeen = false;
		Reached.Add(Current, &bSeen);
		// The widget's children were already put on the list the first time, so they are not added
		// again. This ends the walk even when a panel is its own descendant.
		if (bSeen)
		{
			OutFailures.Add(FString::Printf(TEXT("%s: %s is reached twice from the root"), *Path, *Current->GetName()));
			continue;
		}
		const UPanelWidget* Panel = Cast<UPanelWidget>(Current);
		for (int32 Index = 0; Panel && Index < Panel->GetChildrenCount(); ++Index)
		{
			if (const UWidget* Child = Panel->GetChildAt(Index))
			{
				Work.Add(Child);
			}
		}
	}
	for (const UObject* Object : Inner)
	{
		const UWidget* Current = Cast<UWidget>(Object);
		// The same widgets WidgetPlaces leaves out: transient ones and those marked as garbage.
		if (!Current || Current->HasAnyFlags(RF_Transient) || Current->HasAnyFlags(RF_MirroredGarbage))
		{
			continue;
		}
		// A widget no panel holds reads as 0.
		const int32 Count = Holders.FindRef(Current);
		// The root may be held by no panel, any other widget by one at most.
		if (Count > 1 || (Current == Tree->RootWidget && Count > 0))
		{
			OutFailures.Add(FString::Printf(TEXT("%s: %s is held by %d panels"), *Path, *Current->GetName(), Count));
		}
		// A widget that belongs to the tree object but hangs in no panel below the root lands
		// here; its count above is 0 and raises no failure there.
		if (!Reached.Contains(Current))
		{
			OutFailures.Add(FString::Printf(TEXT("%s: %s cannot be reached from the root"), *Path, *Current->GetName()));
		}
		// The link between a widget and its slot runs both ways, and the slot must point back to
		// the widget that refers to it.
		if (Current->Slot && Current->Slot->Content != Current)
		{
			OutFailures.Add(FString::Printf(TEXT("%s: %s's slot holds another widget"), *Path, *Current->GetName()));
		}
	}
}
