#include "Engine/Blueprint.h"
#include "Components/ActorComponent.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "Engine/MemberReference.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/InheritableComponentHandler.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Engine/TimelineTemplate.h"
#include "UObject/IntrinsicReflection.h"
#include "Misc/OutputDeviceRedirector.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogBlueprint, Log, All);

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_ENUM(EBlueprintType, TEXT("/Script/Engine"), "EBlueprintType", UEnum::ECppForm::Regular,
	{{TEXT("BPTYPE_Normal"), 0, TEXT("DisplayName=Blueprint Class")}, {TEXT("BPTYPE_Const"), 1, TEXT("DisplayName=Const Blueprint Class")},
		{TEXT("BPTYPE_MacroLibrary"), 2, TEXT("DisplayName=Blueprint Macro Library")},
		{TEXT("BPTYPE_Interface"), 3, TEXT("DisplayName=Blueprint Interface")}, {TEXT("BPTYPE_LevelScript"), 4, TEXT("DisplayName=Level Blueprint")},
		{TEXT("BPTYPE_FunctionLibrary"), 5, TEXT("DisplayName=Blueprint Function Library")}})
IMPLEMENT_INTRINSIC_ENUM(EBlueprintStatus, TEXT("/Script/Engine"), "EBlueprintStatus", UEnum::ECppForm::Regular,
	{{TEXT("BS_Unknown"), 0}, {TEXT("BS_Dirty"), 1}, {TEXT("BS_Error"), 2}, {TEXT("BS_UpToDate"), 3}, {TEXT("BS_BeingCreated"), 4},
		{TEXT("BS_UpToDateWithWarnings"), 5}})

IMPLEMENT_INTRINSIC_STRUCT(FBPVariableMetaDataEntry, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("DataKey"), &FBPVariableMetaDataEntry::DataKey);
	AddNativeProperty(Struct, TEXT("DataValue"), &FBPVariableMetaDataEntry::DataValue);
})

IMPLEMENT_INTRINSIC_STRUCT(FBPVariableDescription, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("VarName"), &FBPVariableDescription::VarName);
	AddNativeProperty(Struct, TEXT("VarGuid"), &FBPVariableDescription::VarGuid);
	AddNativeProperty(Struct, TEXT("VarType"), &FBPVariableDescription::VarType);
	AddNativeProperty(Struct, TEXT("FriendlyName"), &FBPVariableDescription::FriendlyName);
	AddNativeProperty(Struct, TEXT("Category"), &FBPVariableDescription::Category);
	AddNativeProperty(Struct, TEXT("PropertyFlags"), &FBPVariableDescription::PropertyFlags);
	AddNativeProperty(Struct, TEXT("RepNotifyFunc"), &FBPVariableDescription::RepNotifyFunc);
	AddNativeProperty(Struct, TEXT("ReplicationCondition"), &FBPVariableDescription::ReplicationCondition);
	AddNativeProperty(Struct, TEXT("MetaDataArray"), &FBPVariableDescription::MetaDataArray);
	AddNativeProperty(Struct, TEXT("DefaultValue"), &FBPVariableDescription::DefaultValue);
})

IMPLEMENT_INTRINSIC_STRUCT(FBPInterfaceDescription, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("Interface"), &FBPInterfaceDescription::Interface);
	AddNativeProperty(Struct, TEXT("Graphs"), &FBPInterfaceDescription::Graphs);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintCore, UObject, {
	AddNativeProperty(Class, TEXT("GeneratedClass"), &UBlueprintCore::GeneratedClass);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprint, UBlueprintCore, {
	AddNativeProperty(Class, TEXT("ParentClass"), &UBlueprint::ParentClass);
	AddNativeProperty(Class, TEXT("BlueprintType"), &UBlueprint::BlueprintType);
	AddNativeProperty(Class, TEXT("Status"), &UBlueprint::Status, CPF_Transient);
	AddNativeProperty(Class, TEXT("SkeletonGeneratedClass"), &UBlueprint::SkeletonGeneratedClass, CPF_Transient);
	AddNativeProperty(Class, TEXT("SimpleConstructionScript"), &UBlueprint::SimpleConstructionScript);
	AddNativeProperty(Class, TEXT("InheritableComponentHandler"), &UBlueprint::InheritableComponentHandler);
	AddNativeProperty(Class, TEXT("UbergraphPages"), &UBlueprint::UbergraphPages);
	AddNativeProperty(Class, TEXT("FunctionGraphs"), &UBlueprint::FunctionGraphs);
	AddNativeProperty(Class, TEXT("DelegateSignatureGraphs"), &UBlueprint::DelegateSignatureGraphs);
	AddNativeProperty(Class, TEXT("MacroGraphs"), &UBlueprint::MacroGraphs);
	AddNativeProperty(Class, TEXT("EventGraphs"), &UBlueprint::EventGraphs);
	AddNativeProperty(Class, TEXT("NewVariables"), &UBlueprint::NewVariables);
	AddNativeProperty(Class, TEXT("ImplementedInterfaces"), &UBlueprint::ImplementedInterfaces);
	AddNativeProperty(Class, TEXT("Timelines"), &UBlueprint::Timelines);
	AddNativeProperty(Class, TEXT("BlueprintDescription"), &UBlueprint::BlueprintDescription, CPF_Edit);
	AddNativeProperty(Class, TEXT("BlueprintDisplayName"), &UBlueprint::BlueprintDisplayName, CPF_Edit);
	AddNativeProperty(Class, TEXT("BlueprintCategory"), &UBlueprint::BlueprintCategory, CPF_Edit);
	AddNativeProperty(Class, TEXT("BlueprintGuid"), &UBlueprint::BlueprintGuid);
})

// --- Variable descriptions --------------------------------------------------------------------------------

void FBPVariableDescription::SetMetaData(FName Key, FString Value)
{
	const int32 Index = FindMetaDataEntryIndexForKey(Key);
	if (Index != INDEX_NONE)
	{
		MetaDataArray[Index].DataValue = MoveTemp(Value);
	}
	else
	{
		MetaDataArray.Add({Key, MoveTemp(Value)});
	}
}

const FString& FBPVariableDescription::GetMetaData(FName Key) const
{
	static const FString Empty;
	const int32 Index = FindMetaDataEntryIndexForKey(Key);
	return Index != INDEX_NONE ? MetaDataArray[Index].DataValue : Empty;
}

void FBPVariableDescription::RemoveMetaData(FName Key)
{
	MetaDataArray.RemoveAll([Key](const FBPVariableMetaDataEntry& Entry) { return Entry.DataKey == Key; });
}

int32 FBPVariableDescription::FindMetaDataEntryIndexForKey(FName Key) const
{
	return MetaDataArray.IndexOfByPredicate([Key](const FBPVariableMetaDataEntry& Entry) { return Entry.DataKey == Key; });
}

bool FBPVariableDescription::operator==(const FBPVariableDescription& Other) const
{
	return VarName == Other.VarName && VarGuid == Other.VarGuid && VarType == Other.VarType && PropertyFlags == Other.PropertyFlags
		&& DefaultValue.Equals(Other.DefaultValue, ESearchCase::CaseSensitive) && MetaDataArray == Other.MetaDataArray
		&& Category.EqualTo(Other.Category) && RepNotifyFunc == Other.RepNotifyFunc && ReplicationCondition == Other.ReplicationCondition
		&& FriendlyName.Equals(Other.FriendlyName, ESearchCase::CaseSensitive);
}

// --- Blueprint --------------------------------------------------------------------------------------------

UBlueprint* UBlueprint::GetBlueprintFromClass(const UClass* InClass)
{
	return InClass ? Cast<UBlueprint>(InClass->ClassGeneratedBy) : nullptr;
}

bool UBlueprint::GetBlueprintHierarchyFromClass(const UClass* InClass, TArray<UBlueprint*>& OutBlueprintParents)
{
	OutBlueprintParents.Reset();
	bool bNoErrors = true;
	const UClass* CurrentClass = InClass;
	while (UBlueprint* Blueprint = UBlueprint::GetBlueprintFromClass(CurrentClass))
	{
		if (OutBlueprintParents.Contains(Blueprint))
		{
			break;
		}
		OutBlueprintParents.Add(Blueprint);
		bNoErrors &= (Blueprint->Status != BS_Error);
		CurrentClass = Blueprint->ParentClass ? Blueprint->ParentClass.Get() : CurrentClass->GetSuperClass();
	}
	return bNoErrors;
}

FGuid UBlueprint::FindBlueprintPropertyGuidFromName(const FName PropertyName) const
{
	for (const FBPVariableDescription& Variable : NewVariables)
	{
		if (Variable.VarName == PropertyName)
		{
			return Variable.VarGuid;
		}
	}
	return FGuid();
}


namespace
{
	/** Adds the graph and its sub-graphs, each once: Seen holds what Graphs holds, for a look-up that does not walk it. */
	void AddGraphAndChildren(UEdGraph* Graph, TArray<UEdGraph*>& Graphs, TSet<UEdGraph*>& Seen)
	{
		if (!Graph)
		{
			return;
		}
		bool bSeen = false;
		Seen.Add(Graph, &bSeen);
		if (bSeen)
		{
			return;
		}
		Graphs.Add(Graph);
		for (UEdGraph* SubGraph : Graph->SubGraphs)
		{
			AddGraphAndChildren(SubGraph, Graphs, Seen);
		}
	}
}

void UBlueprint::GetAllGraphs(TArray<UEdGraph*>& Graphs) const
{
	TSet<UEdGraph*> Seen;
	for (UEdGraph* Graph : Graphs)
	{
		Seen.Add(Graph);
	}
	for (const TArray<TObjectPtr<UEdGraph>>* List : {&FunctionGraphs, &MacroGraphs, &UbergraphPages, &DelegateSignatureGraphs, &EventGraphs})
	{
		for (UEdGraph* Graph : *List)
		{
			AddGraphAndChildren(Graph, Graphs, Seen);
		}
	}
	for (const FBPInterfaceDescription& Interface : ImplementedInterfaces)
	{
		for (UEdGraph* Graph : Interface.Graphs)
		{
			AddGraphAndChildren(Graph, Graphs, Seen);
		}
	}
}

namespace
{
	bool IsOfClassNamed(const UClass* Class, const FName ClassName)
	{
		for (; Class; Class = Class->GetSuperClass())
		{
			if (Class->GetFName() == ClassName)
			{
				return true;
			}
		}
		return false;
	}

	/**
	 * The function an event node stands for: a custom event's own name, any other event's referenced function. Event
	 * nodes belong to the Blueprint graph module, which builds on this one, so they are read through their properties.
	 */
	FName GetEventFunctionName(const UEdGraphNode* Node)
	{
		const UClass* NodeClass = Node->GetClass();
		if (!IsOfClassNamed(NodeClass, TEXT("K2Node_Event")))
		{
			return NAME_None;
		}
		if (IsOfClassNamed(NodeClass, TEXT("K2Node_CustomEvent")))
		{
			const FNameProperty* CustomName = CastField<FNameProperty>(NodeClass->FindPropertyByName(TEXT("CustomFunctionName")));
			return CustomName ? *CustomName->ContainerPtrToValuePtr<FName>(Node) : NAME_None;
		}
		const FStructProperty* Reference = CastField<FStructProperty>(NodeClass->FindPropertyByName(TEXT("EventReference")));
		return Reference && Reference->Struct == FMemberReference::StaticStruct() ? Reference->ContainerPtrToValuePtr<FMemberReference>(Node)->GetMemberName() : NAME_None;
	}

	void GetUberGraphsWithChildren(const UBlueprint* Blueprint, TArray<UEdGraph*>& Graphs)
	{
		TSet<UEdGraph*> Seen;
		for (UEdGraph* Graph : Blueprint->UbergraphPages)
		{
			AddGraphAndChildren(Graph, Graphs, Seen);
		}
	}
}

bool UBlueprint::GetFunctionGuidFromClassByFieldName(const UClass* InClass, const FName FunctionName, FGuid& FunctionGuid)
{
	if (FunctionName != NAME_None)
	{
		TArray<UBlueprint*> Blueprints;
		UBlueprint::GetBlueprintHierarchyFromClass(InClass, Blueprints);
		// A dispatcher's signature function is named after its graph with the generated suffix.
		FString SignatureGraphName = FunctionName.ToString();
		const bool bIsDelegateSignature = SignatureGraphName.RemoveFromEnd(HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX);
		for (const UBlueprint* Blueprint : Blueprints)
		{
			for (const UEdGraph* FunctionGraph : Blueprint->FunctionGraphs)
			{
				if (FunctionGraph && FunctionGraph->GetFName() == FunctionName)
				{
					FunctionGuid = FunctionGraph->GraphGuid;
					return true;
				}
			}
			if (bIsDelegateSignature)
			{
				for (const UEdGraph* SignatureGraph : Blueprint->DelegateSignatureGraphs)
				{
					if (SignatureGraph && SignatureGraph->GetName() == SignatureGraphName)
					{
						FunctionGuid = SignatureGraph->GraphGuid;
						return true;
					}
				}
			}
			TArray<UEdGraph*> UberGraphs;
			GetUberGraphsWithChildren(Blueprint, UberGraphs);
			for (const UEdGraph* UberGraph : UberGraphs)
			{
				for (const UEdGraphNode* Node : UberGraph->Nodes)
				{
					if (Node && Node->NodeGuid.IsValid() && GetEventFunctionName(Node) == FunctionName)
					{
						FunctionGuid = Node->NodeGuid;
						return true;
					}
				}
			}
		}
	}
	FunctionGuid.Invalidate();
	return false;
}

UTimelineTemplate* UBlueprint::FindTimelineTemplateByVariableName(const FName& TimelineName) const
{
	const FName TemplateName(*UTimelineTemplate::TimelineVariableNameToTemplateName(TimelineName));
	const TObjectPtr<UTimelineTemplate>* Found = Timelines.FindByPredicate([TemplateName](const UTimelineTemplate* Timeline) { return Timeline && Timeline->GetFName() == TemplateName; });
	return Found ? Found->Get() : nullptr;
}

UInheritableComponentHandler* UBlueprint::GetInheritableComponentHandler(bool bCreateIfNecessary)
{
	if (!InheritableComponentHandler && bCreateIfNecessary && GeneratedClass.Get())
	{
		Modify();
		InheritableComponentHandler = NewObject<UInheritableComponentHandler>(GeneratedClass.Get(), UInheritableComponentHandler::StaticClass(),
			FName(TEXT("InheritableComponentHandler")), RF_Transactional);
	}
	return InheritableComponentHandler;
}

UClass* UBlueprint::GetBlueprintClass() const
{
	return UBlueprintGeneratedClass::StaticClass();
}

namespace
{
	/** The native components of a class default object (its component subobjects). */
	TArray<UActorComponent*> GetDefaultComponents(const UObject* Defaults)
	{
		TArray<UObject*> Inner;
		GetObjectsWithOuter(Defaults, Inner, false);
		TArray<UActorComponent*> Components;
		for (UObject* Object : Inner)
		{
			if (UActorComponent* Component = Cast<UActorComponent>(Object); Component && !Component->HasAnyFlags(RF_MirroredGarbage))
			{
				Components.Add(Component);
			}
		}
		return Components;
	}

	/**
	 * The values of the default object's native components that differ from their archetypes (the parent default's
	 * components), keyed "<Component>.<Property>".
	 */
	void CaptureComponentDefaults(const UObject* Defaults, TArray<TPair<FName, FString>>& Values)
	{
		for (UActorComponent* Component : GetDefaultComponents(Defaults))
		{
			const UObject* Archetype = Component->GetArchetype();
			const bool bCompare = Archetype && Component->IsA(Archetype->GetClass());
			for (TFieldIterator<FProperty> It(Component->GetClass()); It; ++It)
			{
				if (It->HasAnyPropertyFlags(CPF_Transient | CPF_InstancedReference) || (bCompare && It->GetOwnerStruct() && Archetype->GetClass()->IsChildOf(It->GetOwnerStruct())
					&& It->Identical_InContainer(Component, Archetype)))
				{
					continue;
				}
				FString Text;
				It->ExportTextItem_InContainer(Text, Component, nullptr, Component, PPF_Delimited);
				Values.Add({FName(*(Component->GetName() + TEXT(".") + It->GetName())), MoveTemp(Text)});
			}
		}
	}

	/** Native components of a fresh default object start from the parent default's components, as their archetypes. */
	void InitDefaultComponentsFromArchetypes(const UObject* Defaults)
	{
		for (UActorComponent* Component : GetDefaultComponents(Defaults))
		{
			const UObject* Archetype = Component->GetArchetype();
			if (!Archetype || Archetype->HasAnyFlags(RF_ClassDefaultObject) || !Component->IsA(Archetype->GetClass()))
			{
				continue;
			}
			for (TFieldIterator<FProperty> It(Archetype->GetClass()); It; ++It)
			{
				if (!It->HasAnyPropertyFlags(CPF_InstancedReference))
				{
					It->CopyCompleteValue_InContainer(Component, Archetype);
				}
			}
		}
	}

	/** Values of a class default object worth keeping across a rebuild: own variables, and what differs from the parent's. */
	TArray<TPair<FName, FString>> CaptureClassDefaults(const UClass* Class, const UClass* NewParent)
	{
		TArray<TPair<FName, FString>> Values;
		UObject* OldDefaults = Class->GetDefaultObject(false);
		if (!OldDefaults || !OldDefaults->HasScriptPropertyBlock())
		{
			return Values;
		}
		UObject* ParentDefaults = NewParent ? NewParent->GetDefaultObject() : nullptr;
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_Transient | CPF_InstancedReference))
			{
				continue;
			}
			const bool bInherited = It->GetOwnerStruct() != Class;
			const bool bParentHasIt = ParentDefaults && It->GetOwnerStruct() && ParentDefaults->GetClass()->IsChildOf(It->GetOwnerStruct());
			if (bInherited && (!bParentHasIt || It->Identical_InContainer(OldDefaults, ParentDefaults)))
			{
				continue;
			}
			FString Text;
			It->ExportTextItem_InContainer(Text, OldDefaults, nullptr, OldDefaults, PPF_Delimited);
			Values.Add({It->GetFName(), MoveTemp(Text)});
		}
		CaptureComponentDefaults(OldDefaults, Values);
		return Values;
	}

	void ApplyComponentDefault(UObject* Defaults, const FString& ComponentName, const FString& PropertyName, const FString& Text, const UBlueprint* Blueprint)
	{
		UActorComponent* Component = Cast<UActorComponent>(Defaults->GetDefaultSubobjectByName(FName(*ComponentName)));
		FProperty* Property = Component ? Component->GetClass()->FindPropertyByName(FName(*PropertyName)) : nullptr;
		if (!Property)
		{
			UE_LOG(LogBlueprint, Warning, TEXT("%s: the class has no component property %s.%s any more; its default is dropped"), *Blueprint->GetPathName(),
				*ComponentName, *PropertyName);
			return;
		}
		if (!Property->ImportText_InContainer(*Text, Component, Component, PPF_Delimited, GLog))
		{
			UE_LOG(LogBlueprint, Warning, TEXT("%s: invalid default '%s' for %s.%s"), *Blueprint->GetPathName(), *Text, *ComponentName, *PropertyName);
		}
	}

	/**
	 * The properties of a class by name (a name is a class chain's once). Values carried across a rebuild were read
	 * in the field order of the class before it, which a rebuild keeps: each is looked for from the field after the
	 * last one found on, and a table of every property is made only once a name is not there.
	 */
	class FPropertiesInFieldOrder
	{
	public:
		explicit FPropertiesInFieldOrder(const UClass* InClass) : Class(InClass), Next(InClass) {}

		/** The property after the last one found, or further on; null when none further on has the name. */
		FProperty* FindFurtherOn(FName Name)
		{
			if (!Table.IsEmpty())
			{
				return Table.FindRef(Name);
			}
			for (TFieldIterator<FProperty> It = Next; It; ++It)
			{
				if (It->GetFName() == Name)
				{
					Next = It;
					++Next;
					return *It;
				}
			}
			return nullptr;
		}

		FProperty* FindAnywhere(FName Name)
		{
			if (Table.IsEmpty())
			{
				for (TFieldIterator<FProperty> It(Class); It; ++It)
				{
					Table.FindOrAdd(It->GetFName(), *It);
				}
			}
			return Table.FindRef(Name);
		}

	private:
		const UClass* Class;
		TFieldIterator<FProperty> Next;
		TMap<FName, FProperty*> Table;
	};

	void ApplyClassDefaults(UObject* Defaults, const TArray<TPair<FName, FString>>& Values, const UBlueprint* Blueprint)
	{
		if (Values.IsEmpty())
		{
			return;
		}
		FPropertiesInFieldOrder Properties(Defaults->GetClass());
		for (const TPair<FName, FString>& Value : Values)
		{
			// A property's name holds no dot, so a key found among the properties is not a component's; the rest are
			// spelt out only to be split.
			FProperty* Property = Properties.FindFurtherOn(Value.Key);
			FString ComponentName;
			FString PropertyName;
			if (!Property && Value.Key.ToString().Split(TEXT("."), &ComponentName, &PropertyName))
			{
				ApplyComponentDefault(Defaults, ComponentName, PropertyName, Value.Value, Blueprint);
				continue;
			}
			Property = Property ? Property : Properties.FindAnywhere(Value.Key);
			if (!Property)
			{
				UE_LOG(LogBlueprint, Warning, TEXT("%s: the class has no property %s any more; its default is dropped"), *Blueprint->GetPathName(),
					*Value.Key.ToString());
				continue;
			}
			if (!Property->ImportText_InContainer(*Value.Value, Defaults, Defaults, PPF_Delimited, GLog))
			{
				UE_LOG(LogBlueprint, Warning, TEXT("%s: invalid default '%s' for %s"), *Blueprint->GetPathName(), *Value.Value, *Value.Key.ToString());
			}
		}
	}

	/**
	 * Each timeline's variables, as the compiler makes them: the timeline component (named as the timeline), its play
	 * direction and the value each float, vector and colour track writes. They hold what a running timeline makes, so
	 * the class defaults neither keep nor save them.
	 */
	void AddTimelineProperties(UBlueprint* Blueprint, UClass* Class)
	{
		UClass* ComponentClass = FindObject<UClass>(nullptr, TEXT("/Script/Engine.TimelineComponent"));
		UEnum* DirectionEnum = FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ETimelineDirection"));
		UScriptStruct* VectorStruct = TBaseStructure<FVector>::Get();
		UScriptStruct* ColorStruct = TBaseStructure<FLinearColor>::Get();
		auto AddProperty = [Class](FProperty* Property, const FString& Category) {
			if (!Category.IsEmpty())
			{
				Property->SetMetaData(TEXT("Category"), Category);
			}
			Property->SetScriptBlockOffset(0);
			Class->AddCppProperty(Property);
		};
		for (const UTimelineTemplate* Timeline : Blueprint->Timelines)
		{
			if (!Timeline || !ComponentClass)
			{
				continue;
			}
			AddProperty(new FObjectProperty(Class, Timeline->GetVariableName(), RF_Public, 0, CPF_BlueprintVisible | CPF_Transient, ComponentClass), Blueprint->GetName());
			AddProperty(new FByteProperty(Class, Timeline->GetDirectionPropertyName(), RF_Public, 0, CPF_Transient, DirectionEnum), FString());
			for (const FTTFloatTrack& Track : Timeline->FloatTracks)
			{
				AddProperty(new FFloatProperty(Class, Timeline->GetTrackPropertyName(Track.GetTrackName()), RF_Public, 0, CPF_Transient), FString());
			}
			for (const FTTVectorTrack& Track : Timeline->VectorTracks)
			{
				AddProperty(new FStructProperty(Class, Timeline->GetTrackPropertyName(Track.GetTrackName()), RF_Public, 0, CPF_Transient, VectorStruct), FString());
			}
			for (const FTTLinearColorTrack& Track : Timeline->LinearColorTracks)
			{
				AddProperty(new FStructProperty(Class, Timeline->GetTrackPropertyName(Track.GetTrackName()), RF_Public, 0, CPF_Transient, ColorStruct), FString());
			}
		}
	}

	/** Lays a generated class out anew from the Blueprint: parent, interfaces, variables and components. */
	void RebuildClass(UBlueprint* Blueprint, UClass* Class, UClass* Parent, const TArray<TPair<FName, FString>>& ExtraDefaults)
	{
		const TArray<TPair<FName, FString>> Carried = CaptureClassDefaults(Class, Parent);
		Class->ReleaseScriptBlocksOfInstances();
		Class->PurgeDefaultObject();
		Class->DestroyChildPropertiesAndResetPropertyLinks();
		Class->DefaultValueTexts.Empty();
		Class->SetSuperStruct(Parent);
		Class->ClassGeneratedBy = Blueprint;
		Class->ClassFlags = CLASS_CompiledFromBlueprint | (Parent->ClassFlags & (CLASS_Config | CLASS_Transient | CLASS_DefaultToInstanced | CLASS_EditInlineNew));
		if (Blueprint->BlueprintType == BPTYPE_Interface)
		{
			Class->ClassFlags |= CLASS_Interface | CLASS_Abstract;
		}
		Class->ClassConfigName = Parent->ClassConfigName;
		Class->Interfaces.Reset();
		for (const FBPInterfaceDescription& Interface : Blueprint->ImplementedInterfaces)
		{
			if (UClass* InterfaceClass = Interface.Interface.Get())
			{
				Class->Interfaces.Add(FImplementedInterface(InterfaceClass, 0, true));
			}
		}
		// Names made once: a name is found in the shared name table under its lock.
		static const FName DispatcherCategory(TEXT("mcdelegate"));
		static const FName CategoryKey(TEXT("Category"));
		// The Blueprint's own variables are read where they are; a Blueprint's kind adds its own (a widget tree's
		// widgets) after them, but for names its own variables already have. A class of thousands of variables is
		// rebuilt at every structural change and compile, so the list is not copied.
		const auto AddVariableProperty = [Blueprint, Class](const FBPVariableDescription& Variable) {
			// An event dispatcher is a variable of multicast delegate type that Blueprints bind and call.
			const bool bDispatcher = Variable.VarType.PinCategory == DispatcherCategory;
			const EPropertyFlags Flags = static_cast<EPropertyFlags>(Variable.PropertyFlags) | CPF_BlueprintVisible
				| (bDispatcher ? CPF_BlueprintAssignable | CPF_BlueprintCallable : CPF_None);
			FProperty* Property = UBlueprintGeneratedClass::CreatePropertyForPinType(Class, Variable.VarName, Variable.VarType, Flags);
			if (!Property)
			{
				UE_LOG(LogBlueprint, Warning, TEXT("%s: variable %s has a type no property can hold (%s)"), *Blueprint->GetPathName(),
					*Variable.VarName.ToString(), *Variable.VarType.PinCategory.ToString());
				return;
			}
			for (const FBPVariableMetaDataEntry& Entry : Variable.MetaDataArray)
			{
				Property->SetMetaData(Entry.DataKey, Entry.DataValue);
			}
			if (!Variable.Category.IsEmpty())
			{
				Property->SetMetaData(CategoryKey, Variable.Category.ToString());
			}
			Property->RepNotifyFunc = Variable.RepNotifyFunc;
			if (FMulticastDelegateProperty* Dispatcher = CastField<FMulticastDelegateProperty>(Property); Dispatcher && !Dispatcher->SignatureFunction)
			{
				// The signature made by the last function generation, until the next one replaces it.
				Dispatcher->SignatureFunction = Class->FindFunctionByName(FName(*(Variable.VarName.ToString() + TEXT("__DelegateSignature"))));
			}
			Property->SetScriptBlockOffset(0);
			Class->AddCppProperty(Property);
			if (!Variable.DefaultValue.IsEmpty())
			{
				Class->DefaultValueTexts.Add(Variable.VarName, Variable.DefaultValue);
			}
		};
		for (const FBPVariableDescription& Variable : Blueprint->NewVariables)
		{
			AddVariableProperty(Variable);
		}
		// The own names are gathered at the first member of the kind: most Blueprints have none.
		TSet<FName> OwnNames;
		bool bOwnNamesGathered = false;
		Blueprint->ForEachGeneratedClassVariable([Blueprint, &AddVariableProperty, &OwnNames, &bOwnNamesGathered](const FBPVariableDescription& Variable) {
			if (!bOwnNamesGathered)
			{
				bOwnNamesGathered = true;
				OwnNames.Reserve(Blueprint->NewVariables.Num());
				for (const FBPVariableDescription& Own : Blueprint->NewVariables)
				{
					OwnNames.Add(Own.VarName);
				}
			}
			if (!OwnNames.Contains(Variable.VarName))
			{
				AddVariableProperty(Variable);
			}
		});
		if (USimpleConstructionScript* Script = Blueprint->SimpleConstructionScript)
		{
			for (USCS_Node* Node : Script->GetAllNodes())
			{
				if (Node->ComponentClass && !Node->GetVariableName().IsNone())
				{
					FProperty* Property = new FObjectProperty(Class, Node->GetVariableName(), RF_Public, 0,
						CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_NonTransactional | CPF_InstancedReference, Node->ComponentClass);
					Property->SetMetaData(CategoryKey, TEXT("Default"));
					Property->SetScriptBlockOffset(0);
					Class->AddCppProperty(Property);
				}
			}
		}
		AddTimelineProperties(Blueprint, Class);
		Class->Link(true);
		UObject* Defaults = Class->GetDefaultObject();
		InitDefaultComponentsFromArchetypes(Defaults);
		ApplyClassDefaults(Defaults, Carried, Blueprint);
		ApplyClassDefaults(Defaults, ExtraDefaults, Blueprint);
	}
}

bool UBlueprint::Rename(const TCHAR* InName, UObject* NewOuter, ERenameFlags Flags)
{
	const FString NewName = InName ? FString(InName) : GetName();
	UObject* ClassOuter = NewOuter ? NewOuter : GetOuter();
	UClass* Generated = GeneratedClass.Get();
	UClass* Skeleton = SkeletonGeneratedClass.Get();
	const FString GeneratedName = NewName + TEXT("_C");
	const FString SkeletonName = TEXT("SKEL_") + NewName + TEXT("_C");
	const bool bFree = Super::Rename(*NewName, NewOuter, ERenameFlags(Flags | REN_Test))
		&& (!Generated || Generated->Rename(*GeneratedName, ClassOuter, ERenameFlags(Flags | REN_Test)))
		&& (!Skeleton || Skeleton->Rename(*SkeletonName, ClassOuter, ERenameFlags(Flags | REN_Test)));
	if (!bFree || (Flags & REN_Test))
	{
		return bFree;
	}
	if (Generated)
	{
		Generated->Rename(*GeneratedName, ClassOuter, Flags);
	}
	if (Skeleton)
	{
		Skeleton->Rename(*SkeletonName, ClassOuter, Flags);
	}
	return Super::Rename(*NewName, NewOuter, Flags);
}

UClass* UBlueprint::RegenerateClass(UClass* ClassToRegenerate, UObject* PreviousCDO)
{
	UClass* Parent = ParentClass.Get() ? ParentClass.Get() : UObject::StaticClass();
	UPackage* Package = GetOutermost();
	UClass* Generated = GeneratedClass.Get();
	if (!Generated)
	{
		const FName GeneratedName(*(GetName() + TEXT("_C")));
		// A load that could not read the reference (the parent class is missing) still made the class it holds.
		Generated = FindObjectFast<UClass>(Package, GeneratedName);
		if (!Generated || Generated->HasAnyFlags(RF_MirroredGarbage) || !Generated->IsA(GetBlueprintClass()))
		{
			Generated = NewObject<UClass>(Package, GetBlueprintClass(), GeneratedName, RF_Public | RF_Transactional);
		}
		GeneratedClass = Generated;
	}
	// Held as a subclass of UObject, the skeleton reads as none until its first rebuild gives it its parent.
	UClass* Skeleton = SkeletonGeneratedClass.Get();
	if (!Skeleton)
	{
		const FName SkeletonName(*(TEXT("SKEL_") + GetName() + TEXT("_C")));
		Skeleton = FindObjectFast<UClass>(Package, SkeletonName);
		if (!Skeleton || Skeleton->HasAnyFlags(RF_MirroredGarbage))
		{
			Skeleton = NewObject<UClass>(Package, GetBlueprintClass(), SkeletonName, RF_Public | RF_Transient);
		}
		SkeletonGeneratedClass = Skeleton;
	}
	if (ClassToRegenerate && ClassToRegenerate == Skeleton)
	{
		// The skeleton alone: what a structural change needs until the next compile. The generated class, its
		// default object and the Blueprints derived from it keep the layout of the last full rebuild.
		RebuildClass(this, Skeleton, Parent, {});
		return Skeleton;
	}
	// Blueprints built on this one follow its new layout but keep the values they set themselves. Those are read
	// now, while every class below still has the layout its default object was made with: rebuilding this class
	// takes the values away from the default objects of all classes derived from it.
	const TArray<UBlueprint*> Children = GetChildBlueprints(Generated);
	for (UBlueprint* Child : Children)
	{
		Child->KeepOwnClassDefaults();
	}
	const TArray<TPair<FName, FString>> LoadedDefaults = MoveTemp(PendingClassDefaults);
	PendingClassDefaults.Reset();
	RebuildClass(this, Skeleton, Parent, LoadedDefaults);
	RebuildClass(this, Generated, Parent, LoadedDefaults);
	for (UBlueprint* Child : Children)
	{
		Child->RegenerateClass(Child->GeneratedClass.Get(), nullptr);
	}
	return Generated;
}

TArray<UBlueprint*> UBlueprint::GetChildBlueprints(const UClass* Class) const
{
	TArray<UBlueprint*> Children;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		UBlueprint* Child = GetBlueprintFromClass(*It);
		if (Child && Child != this && It->GetSuperClass() == Class && !It->HasAnyFlags(RF_Transient))
		{
			Children.Add(Child);
		}
	}
	return Children;
}

void UBlueprint::KeepOwnClassDefaults()
{
	const UClass* Generated = GeneratedClass.Get();
	if (!Generated)
	{
		return;
	}
	// Values read from the package and not applied yet are newer than the default object's, so they come after.
	PendingClassDefaults.Insert(CaptureClassDefaults(Generated, Generated->GetSuperClass()), 0);
	for (UBlueprint* Child : GetChildBlueprints(Generated))
	{
		Child->KeepOwnClassDefaults();
	}
}

namespace
{
	/**
	 * The Blueprint that makes Class. The engine's class keeps it in its saved data; here a class read from its package
	 * names its Blueprint once that Blueprint has rebuilt it, so until then it is the Blueprint beside the class that
	 * holds it as its generated class.
	 */
	UBlueprint* FindGeneratingBlueprint(UClass* Class)
	{
		if (UBlueprint* Blueprint = UBlueprint::GetBlueprintFromClass(Class))
		{
			return Blueprint;
		}
		if (!Class || Class->HasAnyClassFlags(CLASS_Native))
		{
			return nullptr;
		}
		TArray<UObject*> Siblings;
		GetObjectsWithOuter(Class->GetOuter(), Siblings, false);
		for (UObject* Sibling : Siblings)
		{
			UBlueprint* Blueprint = Cast<UBlueprint>(Sibling);
			if (Blueprint && Blueprint->GeneratedClass.Get() == Class)
			{
				return Blueprint;
			}
		}
		return nullptr;
	}
}

void UBlueprint::PostLoad()
{
	UBlueprintCore::PostLoad();
	// A parent Blueprint's class must have its layout before this class is laid out after it.
	if (UBlueprint* ParentBlueprint = FindGeneratingBlueprint(ParentClass.Get()))
	{
		ParentBlueprint->ConditionalPostLoad();
	}
	RegenerateClass(GeneratedClass.Get(), nullptr);
}

void UBlueprint::PostEditUndo()
{
	UBlueprintCore::PostEditUndo();
	RegenerateClass(GeneratedClass.Get(), nullptr);
	BroadcastChanged();
}

void UBlueprint::GetAssetRegistryTags(TArray<FAssetRegistryTag>& OutTags) const
{
	const UClass* Parent = ParentClass.Get();
	const UClass* NativeParent = Parent;
	while (NativeParent && !NativeParent->HasAnyClassFlags(CLASS_Native))
	{
		NativeParent = NativeParent->GetSuperClass();
	}
	OutTags.Add(FAssetRegistryTag(TEXT("ParentClass"), FObjectPropertyBase::GetExportPath(Parent), FAssetRegistryTag::TT_Alphabetical));
	OutTags.Add(FAssetRegistryTag(TEXT("NativeParentClass"), FObjectPropertyBase::GetExportPath(NativeParent), FAssetRegistryTag::TT_Alphabetical));
	OutTags.Add(FAssetRegistryTag(TEXT("GeneratedClass"), FObjectPropertyBase::GetExportPath(GeneratedClass.Get()), FAssetRegistryTag::TT_Hidden));
	OutTags.Add(FAssetRegistryTag(TEXT("BlueprintType"), StaticEnum<EBlueprintType>()->GetNameStringByValue(BlueprintType), FAssetRegistryTag::TT_Alphabetical));
	if (!BlueprintDescription.IsEmpty())
	{
		OutTags.Add(FAssetRegistryTag(TEXT("BlueprintDescription"), BlueprintDescription, FAssetRegistryTag::TT_Hidden));
	}
	if (!BlueprintCategory.IsEmpty())
	{
		OutTags.Add(FAssetRegistryTag(TEXT("BlueprintCategory"), BlueprintCategory, FAssetRegistryTag::TT_Hidden));
	}
}

void UBlueprint::ExportCustomProperties(FOutputDevice& Out, uint32 Indent)
{
	const UClass* Generated = GeneratedClass.Get();
	if (!Generated)
	{
		return;
	}
	for (const TPair<FName, FString>& Value : CaptureClassDefaults(Generated, Generated->GetSuperClass()))
	{
		Out.Logf(TEXT("%sCustomProperties ClassDefault %s=%s\n"), *FString::ChrN(static_cast<int32>(Indent), ' '), *Value.Key.ToString(), *Value.Value);
	}
}

void UBlueprint::ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn)
{
	TArray<FString> Lines;
	FString(SourceText).ParseIntoArrayLines(Lines);
	for (const FString& Line : Lines)
	{
		FString Rest = Line.TrimStartAndEnd();
		if (!Rest.RemoveFromStart(TEXT("CustomProperties ClassDefault "), ESearchCase::CaseSensitive))
		{
			continue;
		}
		FString Name;
		FString Value;
		if (Rest.Split(TEXT("="), &Name, &Value))
		{
			PendingClassDefaults.Add({FName(*Name), Value});
		}
	}
}
