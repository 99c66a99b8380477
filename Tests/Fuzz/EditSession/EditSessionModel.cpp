#include "EditSessionModel.h"

#include "AnimGraphNode_StateMachineBase.h"
#include "AnimStateAliasNode.h"
#include "AnimStateNodeBase.h"
#include "AnimStateTransitionNode.h"
#include "AnimationStateMachineGraph.h"
#include "Animation/AnimNotifies/AnimNotify.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"
#include "Animation/AnimSequenceBase.h"
#include "Blueprint/WidgetTree.h"
#include "Components/ActorComponent.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "Engine/InheritableComponentHandler.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "K2Node_Knot.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"

namespace
{
	/** Node, widget and material-node placement: layout moves them freely, so they are no facts. */
	const TCHAR* const PlacementProperties[] = {TEXT("NodePosX"), TEXT("NodePosY"), TEXT("NodeWidth"), TEXT("NodeHeight"), TEXT("NodeGuid"),
		TEXT("MaterialExpressionEditorX"), TEXT("MaterialExpressionEditorY"), TEXT("MaterialExpressionGuid")};

	bool IsPlacementProperty(const FProperty* Property)
	{
		const FString Name = Property->GetName();
		for (const TCHAR* Placement : PlacementProperties)
		{
			if (Name.Equals(Placement, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}

	class FFactWriter
	{
	public:
		explicit FFactWriter(FEditSessionFacts& InFacts) : Facts(InFacts) {}

		void Add(const FString& Fact, TArray<FString> Subjects) { Facts.emplace(Fact, MoveTemp(Subjects)); }

		/**
		 * A fact per saved property of Object that differs from its archetype, as the package's text keeps them;
		 * Skip names properties that other facts of the object already say.
		 */
		void AddValues(UObject* Object, const FString& Label, const TArray<FString>& Subjects, const TArray<const TCHAR*>& Skip = {})
		{
			UObject* Archetype = Object->GetArchetype();
			const bool bArchetypeFits = Archetype && Archetype != Object && Object->IsA(Archetype->GetClass());
			for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
			{
				FProperty* Property = *It;
				if (Property->HasAnyPropertyFlags(CPF_Transient | CPF_Deprecated) || IsPlacementProperty(Property)
					|| Skip.ContainsByPredicate([Property](const TCHAR* Name) { return Property->GetName().Equals(Name, ESearchCase::CaseSensitive); }))
				{
					continue;
				}
				// Only a property the archetype's class has can be compared with the archetype's value.
				const bool bHasDefault = bArchetypeFits && Property->GetOwnerStruct() && Archetype->GetClass()->IsChildOf(Property->GetOwnerStruct());
				for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
				{
					if (bHasDefault && Property->Identical_InContainer(Object, Archetype, Index))
					{
						continue;
					}
					FString Value;
					Property->ExportTextItem_Direct(Value, Property->ContainerPtrToValuePtr<void>(Object, Index), nullptr, Object, PPF_Delimited);
					const FString Key = Property->ArrayDim > 1 ? FString::Printf(TEXT("%s(%d)"), *Property->GetName(), Index) : Property->GetName();
					TArray<FString> FactSubjects = Subjects;
					FactSubjects.Add(TEXT("prop:") + Label + TEXT(".") + Property->GetName());
					Add(FString::Printf(TEXT("value %s.%s=%s"), *Label, *Key, *Value), MoveTemp(FactSubjects));
				}
			}
		}

	private:
		FEditSessionFacts& Facts;
	};

	FString GuidText(const FGuid& Guid)
	{
		return Guid.ToString(EGuidFormats::Digits);
	}

	FString NodeSubject(const UEdGraphNode* Node)
	{
		return TEXT("node:") + GuidText(Node->NodeGuid);
	}

	FString PinEnd(const UEdGraphPin* Pin)
	{
		return Pin->GetOwningNodeUnchecked()->GetName() + TEXT(".") + Pin->PinName.ToString();
	}

	/** A pin a link reaches, and the knot pins the link passes on its way there. */
	struct FLinkTarget
	{
		const UEdGraphPin* Pin;
		TArray<FString> KnotEnds;
	};

	/**
	 * The pins a link from Pin reaches, looking through reroute knots (layout adds and dissolves them). Each knot's
	 * pins on the way are ends of the link too: a reply that names a wire at a knot owns up to the link it was part of.
	 */
	void CollectLinkTargets(const UEdGraphPin* Pin, TArray<FLinkTarget>& OutTargets, TSet<const UEdGraphNode*>& Visited, TArray<FString>& KnotEnds)
	{
		for (const UEdGraphPin* Linked : Pin->LinkedTo)
		{
			const UEdGraphNode* Node = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
			if (!Node)
			{
				continue;
			}
			if (!Node->IsA(UK2Node_Knot::StaticClass()))
			{
				OutTargets.Add({Linked, KnotEnds});
				continue;
			}
			bool bSeen = false;
			Visited.Add(Node, &bSeen);
			for (const UEdGraphPin* KnotPin : Node->Pins)
			{
				if (!bSeen && KnotPin && KnotPin->Direction == Pin->Direction)
				{
					KnotEnds.Add(PinEnd(Linked));
					KnotEnds.Add(PinEnd(KnotPin));
					CollectLinkTargets(KnotPin, OutTargets, Visited, KnotEnds);
					KnotEnds.RemoveAt(KnotEnds.Num() - 2, 2);
				}
			}
		}
	}


	void AddPinFacts(const UEdGraphNode* Node, const FString& GraphSubject, FFactWriter& Writer)
	{
		const FString Subject = NodeSubject(Node);
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (!Pin)
			{
				continue;
			}
			const FString Id = GuidText(Node->NodeGuid) + TEXT(".") + Pin->PinName.ToString();
			if (Pin->Direction == EGPD_Input && (!Pin->DefaultValue.IsEmpty() || Pin->DefaultObject || !Pin->DefaultTextValue.IsEmpty()))
			{
				Writer.Add(FString::Printf(TEXT("pin %s default=%s object=%s text=%s"), *Id, *Pin->DefaultValue, *GetPathNameSafe(Pin->DefaultObject),
							   *Pin->DefaultTextValue.ToString()),
					{Subject, GraphSubject});
			}
			if (Pin->Direction != EGPD_Output)
			{
				continue;
			}
			TArray<FLinkTarget> Targets;
			TSet<const UEdGraphNode*> Visited;
			TArray<FString> KnotEnds;
			CollectLinkTargets(Pin, Targets, Visited, KnotEnds);
			for (const FLinkTarget& Target : Targets)
			{
				const UEdGraphNode* TargetNode = Target.Pin->GetOwningNodeUnchecked();
				// The ends in the order of the wires: the output, each knot's input and output, the input.
				TArray<FString> Subjects = {Subject, NodeSubject(TargetNode), GraphSubject, TEXT("end:") + PinEnd(Pin)};
				for (const FString& KnotEnd : Target.KnotEnds)
				{
					Subjects.Add(TEXT("end:") + KnotEnd);
				}
				Subjects.Add(TEXT("end:") + PinEnd(Target.Pin));
				Writer.Add(FString::Printf(TEXT("link %s -> %s.%s"), *Id, *GuidText(TargetNode->NodeGuid), *Target.Pin->PinName.ToString()), MoveTemp(Subjects));
			}
		}
	}

	void AddStateFacts(UEdGraphNode* Node, const FString& GraphSubject, FFactWriter& Writer)
	{
		const FString Subject = NodeSubject(Node);
		if (const UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node))
		{
			const UEdGraph* Bound = State->GetBoundGraph();
			Writer.Add(FString::Printf(TEXT("state %s %s name=%s graph=%s"), *GuidText(Node->NodeGuid), *Node->GetClass()->GetName(), *State->GetStateName(),
						   Bound ? *GuidText(Bound->GraphGuid) : TEXT("none")),
				{Subject, GraphSubject});
		}
		if (const UAnimStateAliasNode* Alias = Cast<UAnimStateAliasNode>(Node))
		{
			for (const TWeakObjectPtr<UAnimStateNodeBase>& Target : Alias->GetAliasedStates())
			{
				const UAnimStateNodeBase* Aliased = Target.Get();
				Writer.Add(FString::Printf(TEXT("alias %s -> %s"), *GuidText(Node->NodeGuid), Aliased ? *GuidText(Aliased->NodeGuid) : TEXT("(gone)")),
					{Subject, GraphSubject, Aliased ? NodeSubject(Aliased) : FString(TEXT("node:(gone)"))});
			}
		}
		if (const UAnimGraphNode_StateMachineBase* Machine = Cast<UAnimGraphNode_StateMachineBase>(Node))
		{
			const UEdGraph* Graph = Machine->EditorStateMachineGraph.Get();
			Writer.Add(FString::Printf(TEXT("machine %s graph=%s"), *GuidText(Node->NodeGuid), Graph ? *GuidText(Graph->GraphGuid) : TEXT("none")), {Subject, GraphSubject});
		}
	}

	void AddGraphFacts(UEdGraph* Graph, FFactWriter& Writer)
	{
		const FString GraphSubject = TEXT("graph:") + GuidText(Graph->GraphGuid);
		Writer.Add(FString::Printf(TEXT("graph %s %s %s"), *GuidText(Graph->GraphGuid), *Graph->GetClass()->GetName(), *Graph->GetName()), {GraphSubject});
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (!Node || Node->IsA(UK2Node_Knot::StaticClass()))
			{
				continue;
			}
			const FString Subject = NodeSubject(Node);
			Writer.Add(FString::Printf(TEXT("node %s %s %s in %s"), *GuidText(Node->NodeGuid), *Node->GetClass()->GetName(), *Node->GetName(),
						   *GuidText(Graph->GraphGuid)),
				{Subject, GraphSubject});
			// Every fact of a node is also one of its graph's: a graph that goes takes them all.
			AddPinFacts(Node, GraphSubject, Writer);
			AddStateFacts(Node, GraphSubject, Writer);
			Writer.AddValues(Node, GuidText(Node->NodeGuid), {Subject, GraphSubject});
		}
	}

	/** A component template's variable: the construction-script suffix dropped, a native subobject by its own name. */
	FString ComponentSubject(const UObject* Template)
	{
		FString Name = Template->GetName();
		Name.RemoveFromEnd(TEXT("_GEN_VARIABLE"));
		return TEXT("comp:") + Name;
	}

	void AddWidgetTreeFacts(UWidgetTree* Tree, FFactWriter& Writer)
	{
		if (Tree->RootWidget)
		{
			Writer.Add(TEXT("widget-root ") + Tree->RootWidget->GetName(), {TEXT("widget:") + Tree->RootWidget->GetName(), TEXT("root")});
		}
		TArray<UObject*> Inner;
		GetObjectsWithOuter(Tree, Inner, false);
		for (UObject* Object : Inner)
		{
			UWidget* Widget = Cast<UWidget>(Object);
			if (!Widget || Widget->HasAnyFlags(RF_Transient) || Widget->HasAnyFlags(RF_MirroredGarbage))
			{
				continue;
			}
			const FString Subject = TEXT("widget:") + Widget->GetName();
			Writer.Add(FString::Printf(TEXT("widget %s %s"), *Widget->GetName(), *Widget->GetClass()->GetName()), {Subject});
			// Where a widget sits is said by the parent facts: a panel's slot list changes with every child added.
			Writer.AddValues(Widget, TEXT("widget ") + Widget->GetName(), {Subject}, {TEXT("Slot"), TEXT("Slots")});
			if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
			{
				for (const UPanelSlot* Slot : Panel->GetSlots())
				{
					const UWidget* Content = Slot ? Slot->Content.Get() : nullptr;
					const FString ContentName = Content ? Content->GetName() : FString(TEXT("(none)"));
					Writer.Add(FString::Printf(TEXT("widget-parent %s <- %s"), *ContentName, *Widget->GetName()),
						{TEXT("widget:") + ContentName, TEXT("parent:") + Widget->GetName()});
					if (Slot)
					{
						// A slot is the panel's as much as the child's: its layout goes with a panel that is replaced.
						Writer.AddValues(const_cast<UPanelSlot*>(Slot), TEXT("slot ") + ContentName, {TEXT("widget:") + ContentName, TEXT("parent:") + Widget->GetName()},
							{TEXT("Parent"), TEXT("Content")});
					}
				}
			}
		}
	}

	void AddBlueprintFacts(UBlueprint* Blueprint, FFactWriter& Writer)
	{
		Writer.Add(TEXT("parent ") + GetPathNameSafe(Blueprint->ParentClass.Get()), {TEXT("class")});
		for (const FBPInterfaceDescription& Interface : Blueprint->ImplementedInterfaces)
		{
			const FString Path = GetPathNameSafe(Interface.Interface.Get());
			Writer.Add(TEXT("interface ") + Path, {TEXT("interface:") + Path});
		}
		for (const FBPVariableDescription& Variable : Blueprint->NewVariables)
		{
			const FString Name = Variable.VarName.ToString();
			Writer.Add(FString::Printf(TEXT("var %s %s/%s/%s container=%d default=%s"), *Name, *Variable.VarType.PinCategory.ToString(),
						   *Variable.VarType.PinSubCategory.ToString(), *GetPathNameSafe(Variable.VarType.PinSubCategoryObject.Get()),
						   static_cast<int32>(Variable.VarType.ContainerType), *Variable.DefaultValue),
				{TEXT("var:") + Name});
		}
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		for (UEdGraph* Graph : Graphs)
		{
			if (Graph)
			{
				AddGraphFacts(Graph, Writer);
			}
		}
		if (Blueprint->SimpleConstructionScript)
		{
			for (const USCS_Node* Node : Blueprint->SimpleConstructionScript->GetAllNodes())
			{
				const FString Name = Node->GetVariableName().ToString();
				Writer.Add(FString::Printf(TEXT("component %s %s parent=%s"), *Name, *GetNameSafe(Node->ComponentClass.Get()), *Node->ParentComponentOrVariableName.ToString()),
					{TEXT("comp:") + Name});
			}
		}
		if (const UWidgetBlueprint* Widget = Cast<UWidgetBlueprint>(Blueprint); Widget && Widget->WidgetTree)
		{
			AddWidgetTreeFacts(Widget->WidgetTree, Writer);
		}
	}

	/** The class defaults a Blueprint changed from its parent's, on the class default object and its subobjects. */
	void AddClassDefaultFacts(UBlueprint* Blueprint, FFactWriter& Writer)
	{
		UClass* Class = Blueprint->GeneratedClass.Get();
		UObject* Defaults = Class ? Class->GetDefaultObject(false) : nullptr;
		if (!Defaults)
		{
			return;
		}
		TArray<UObject*> Subobjects;
		GetObjectsWithOuter(Defaults, Subobjects, false);
		TArray<const TCHAR*> SubobjectProperties;
		TArray<FString> SubobjectPropertyNames;
		for (TFieldIterator<FObjectPropertyBase> It(Defaults->GetClass()); It; ++It)
		{
			// A pointer to the defaults' own subobject differs from the parent's by path alone (its values are facts of
			// their own), and widget and component variables are bound per instance, never by a default.
			UObject* const* Value = It->ContainerPtrToValuePtr<UObject*>(Defaults);
			const UClass* PointsTo = It->PropertyClass;
			if ((*Value && (*Value)->IsIn(Defaults)) || (PointsTo && (PointsTo->IsChildOf(UWidget::StaticClass()) || PointsTo->IsChildOf(UActorComponent::StaticClass()))))
			{
				SubobjectPropertyNames.Add(It->GetName());
			}
		}
		for (const FString& Name : SubobjectPropertyNames)
		{
			SubobjectProperties.Add(*Name);
		}
		Writer.AddValues(Defaults, TEXT("defaults"), {TEXT("cdo")}, SubobjectProperties);
		for (UObject* Subobject : Subobjects)
		{
			if (!Subobject->HasAnyFlags(RF_Transient))
			{
				Writer.AddValues(Subobject, TEXT("defaults.") + Subobject->GetName(), {TEXT("cdo"), ComponentSubject(Subobject)});
			}
		}
	}

	/**
	 * A component template of a Blueprint's class that neither a construction-script node nor an override of an
	 * inherited component holds any more (its node was removed): nothing refers to it, so a save leaves it out.
	 */
	bool IsOrphanedComponentTemplate(const UObject* Object)
	{
		const UClass* Class = Cast<UClass>(Object->GetOuter());
		UBlueprint* Blueprint = Class ? Cast<UBlueprint>(Class->ClassGeneratedBy) : nullptr;
		if (!Object->IsA(UActorComponent::StaticClass()) || !Blueprint)
		{
			return false;
		}
		for (const USCS_Node* Node : Blueprint->SimpleConstructionScript ? Blueprint->SimpleConstructionScript->GetAllNodes() : TArray<USCS_Node*>())
		{
			if (Node->ComponentTemplate == Object)
			{
				return false;
			}
		}
		TArray<UActorComponent*> Overrides;
		if (const UInheritableComponentHandler* Handler = Blueprint->GetInheritableComponentHandler(false))
		{
			Handler->GetAllTemplates(Overrides);
		}
		return !Overrides.Contains(Object);
	}

	/**
	 * A notify object of an animation that no notify of it holds any more (its notify was removed): nothing refers to
	 * it, so a save leaves it out, as the engine's save harvests only what the asset reaches.
	 */
	bool IsOrphanedNotifyObject(const UObject* Object)
	{
		const UAnimSequenceBase* Animation = Cast<UAnimSequenceBase>(Object->GetOuter());
		if (!Animation || !(Object->IsA(UAnimNotify::StaticClass()) || Object->IsA(UAnimNotifyState::StaticClass())))
		{
			return false;
		}
		return !Animation->Notifies.ContainsByPredicate([Object](const FAnimNotifyEvent& Notify) { return Notify.Notify == Object || Notify.NotifyStateClass == Object; });
	}

	/** Every saved object of a package that is no Blueprint part: its values by its path inside the package. */
	void AddObjectFacts(UPackage* Package, UObject* Object, FFactWriter& Writer)
	{
		const FString Label = Object->GetPathName(Package);
		TArray<FString> Subjects = {TEXT("obj:") + Label};
		if (Object->IsA(UActorComponent::StaticClass()))
		{
			Subjects.Add(ComponentSubject(Object));
		}
		Writer.Add(FString::Printf(TEXT("object %s %s"), *Label, *Object->GetClass()->GetName()), Subjects);
		Writer.AddValues(Object, Label, Subjects);
	}

	/**
	 * Objects the Blueprint facts already say (graphs, nodes, widgets, the construction script), or that a compile
	 * makes again (classes, functions, class defaults): not read one by one. Component templates are read.
	 */
	bool IsBlueprintPart(const UObject* Object)
	{
		if (Object->IsA(UClass::StaticClass()) || Object->IsA(UFunction::StaticClass()) || Object->HasAnyFlags(RF_ClassDefaultObject))
		{
			return true;
		}
		for (const UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
		{
			if (Outer->IsA(UEdGraph::StaticClass()) || Outer->IsA(UEdGraphNode::StaticClass()) || Outer->IsA(UWidgetTree::StaticClass())
				|| Outer->IsA(USimpleConstructionScript::StaticClass()) || Outer->IsA(UBlueprint::StaticClass()) || Outer->HasAnyFlags(RF_ClassDefaultObject))
			{
				return true;
			}
			if (Outer->IsA(UClass::StaticClass()))
			{
				return !Object->IsA(UActorComponent::StaticClass());
			}
		}
		return false;
	}
}

const FEditSessionFacts* FEditSessionModel::FindPackage(const FString& Package) const
{
	const auto Found = Packages.find(Package);
	return Found == Packages.end() ? nullptr : &Found->second;
}

FEditSessionModel FEditSessionModel::Capture()
{
	FEditSessionModel Model;
	for (UPackage* Package : EditSessionModel::LoadedProjectPackages())
	{
		Model.Packages.emplace(Package->GetName(), EditSessionModel::CapturePackage(Package));
	}
	return Model;
}

FEditSessionModel FEditSessionModel::Only(const TArray<FString>& Names) const
{
	FEditSessionModel Model;
	for (const FString& Name : Names)
	{
		if (const FEditSessionFacts* Facts = FindPackage(Name))
		{
			Model.Packages.emplace(Name, *Facts);
		}
	}
	return Model;
}

TArray<FEditSessionFactRef> FEditSessionModel::Without(const FEditSessionModel& Other) const
{
	TArray<FEditSessionFactRef> Missing;
	for (const auto& [Package, Facts] : Packages)
	{
		const FEditSessionFacts* OtherFacts = Other.FindPackage(Package);
		for (const auto& [Fact, Subjects] : Facts)
		{
			if (!OtherFacts || !OtherFacts->contains(Fact))
			{
				Missing.Add({Package, Fact, &Subjects});
			}
		}
	}
	return Missing;
}

FString FEditSessionModel::Describe() const
{
	FString Text;
	for (const auto& [Package, Facts] : Packages)
	{
		for (const auto& [Fact, Subjects] : Facts)
		{
			Text += Package + TEXT(": ") + Fact + TEXT("\n");
		}
	}
	return Text;
}

TArray<UPackage*> EditSessionModel::LoadedProjectPackages()
{
	TArray<UPackage*> Packages;
	for (TObjectIterator<UPackage> It; It; ++It)
	{
		// The mount point in any letter case: a tool may have made "/game/..." packages, which save under Content too.
		if (!It->HasAnyFlags(RF_MirroredGarbage) && !It->HasAnyFlags(RF_Transient) && It->GetName().StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase))
		{
			Packages.Add(*It);
		}
	}
	Packages.Sort([](const UPackage& A, const UPackage& B) { return A.GetName().Compare(B.GetName(), ESearchCase::CaseSensitive) < 0; });
	return Packages;
}

FEditSessionFacts EditSessionModel::CapturePackage(UPackage* Package)
{
	FEditSessionFacts Facts;
	FFactWriter Writer(Facts);
	TArray<UObject*> Objects;
	GetObjectsWithOuter(Package, Objects, true);
	for (UObject* Object : Objects)
	{
		if (Object->HasAnyFlags(RF_MirroredGarbage | RF_Transient))
		{
			continue;
		}
		if (UBlueprint* Blueprint = Cast<UBlueprint>(Object))
		{
			AddBlueprintFacts(Blueprint, Writer);
			AddClassDefaultFacts(Blueprint, Writer);
		}
		else if (!IsBlueprintPart(Object) && !IsOrphanedComponentTemplate(Object) && !IsOrphanedNotifyObject(Object))
		{
			AddObjectFacts(Package, Object, Writer);
		}
	}
	return Facts;
}
