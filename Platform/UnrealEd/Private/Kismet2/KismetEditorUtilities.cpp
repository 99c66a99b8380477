/*
 * Creates Blueprints with their first graphs and starts the rebuilds of their classes.
 * CreateBlueprint checks the name and the parent before it makes any object, then regenerates the
 * class twice: once so that the construction script has a class to live in, and again when the
 * graphs are in place. Its default events come from a table keyed by native ancestor and are
 * placed one below the other. Compiling and skeleton generation hand the work to
 * FKismetCompilerContext.
 */
#include "Kismet2/KismetEditorUtilities.h"
#include "Animation/AnimBlueprint.h"
#include "EdGraph/EdGraph.h"
#include "Templates/Casts.h"
#include "EdGraphSchema_K2.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/SimpleConstructionScript.h"
#include "GameFramework/Actor.h"
#include "K2Node_Event.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetCompiler.h"

DEFINE_LOG_CATEGORY_STATIC(LogKismetEditorUtilities, Log, All);

namespace
{
	/** The nearest class up from Class (itself included) whose short name is Name. */
	const UClass* FindAncestorNamed(const UClass* Class, const TCHAR* Name)
	{
		for (; Class; Class = Class->GetSuperClass())
		{
			// The native flag is needed as well as the name: a Blueprint class that happens to be
			// called Actor is passed over, and the walk goes on to the native one.
			if (Class->GetName() == Name && Class->HasAnyClassFlags(CLASS_Native))
			{
				return Class;
			}
		}
		return nullptr;
	}

	/** The disabled events a new Blueprint of a class family starts with, as the editor's default settings list them. */
	struct FDefaultEvents
	{
		const TCHAR* ClassName;
		TArray<const TCHAR*> Events;
	};

	// CreateBlueprint stops at the first row whose class is an ancestor of the parent, so a row
	// for a class derived from another row's class would have to come before it.
	const TArray<FDefaultEvents>& GetDefaultEvents()
	{
		static const TArray<FDefaultEvents> Table = {
			{TEXT("Actor"), {TEXT("ReceiveBeginPlay"), TEXT("ReceiveActorBeginOverlap"), TEXT("ReceiveTick")}},
			{TEXT("ActorComponent"), {TEXT("ReceiveBeginPlay"), TEXT("ReceiveTick")}},
			{TEXT("UserWidget"), {TEXT("PreConstruct"), TEXT("Construct"), TEXT("Tick")}},
			{TEXT("AnimInstance"), {TEXT("BlueprintUpdateAnimation")}},
		};
		return Table;
	}
}

bool FKismetEditorUtilities::CanCreateBlueprintOfClass(const UClass* Class)
{
	// Null is refused here too, which CreateBlueprint relies on: past its check it uses
	// ParentClass without testing it again.
	if (!Class || Class->HasAnyClassFlags(CLASS_Deprecated | CLASS_NewerVersionExists | CLASS_Interface))
	{
		return false;
	}
	// A skeleton class is the editor's working copy of a Blueprint's class, never a parent.
	if (Class->ClassGeneratedBy && Class->GetName().StartsWith(TEXT("SKEL_")))
	{
		return false;
	}
	// The nearest "IsBlueprintBase" metadata up the hierarchy decides; classes that say nothing may be parents.
	for (const UClass* Test = Class; Test; Test = Test->GetSuperClass())
	{
		// The walk ends at the first class that has the metadata, whatever it says: a class marked
		// true below one marked false is allowed.
		if (const FString* Value = Test->FindMetaData(TEXT("IsBlueprintBase")))
		{
			return Value->ToBool();
		}
	}
	return true;
}

UK2Node_Event* FKismetEditorUtilities::AddDefaultEventNode(UBlueprint* InBlueprint, UEdGraph* InGraph, FName InEventName, UClass* InEventClass, int32& InOutNodePosY)
{
	// A class without the event adds nothing and leaves InOutNodePosY as it was, so the next event
	// takes the place and no gap is left.
	if (!InGraph || !InEventClass || !InEventClass->FindFunctionByName(InEventName))
	{
		return nullptr;
	}
	UK2Node_Event* Node = NewObject<UK2Node_Event>(InGraph, UK2Node_Event::StaticClass(), NAME_None, RF_Transactional);
	// The reference must be set before the pins are allocated, since an event node's pins follow
	// the signature of the function it names.
	Node->EventReference.SetExternalMember(InEventName, InEventClass);
	Node->bOverrideFunction = true;
	Node->NodePosX = 0;
	Node->NodePosY = InOutNodePosY;
	Node->CreateNewGuid();
	InGraph->AddNode(Node, false, false);
	Node->PostPlacedNewNode();
	Node->AllocateDefaultPins();
	Node->MakeAutomaticallyPlacedGhostNode();
	// The next event goes 200 units below this one's bottom edge. With nodes of height 0 that stay
	// where they were put, three events land at 0, 200 and 400.
	InOutNodePosY = Node->NodePosY + Node->NodeHeight + 200;
	return Node;
}

UBlueprint* FKismetEditorUtilities::CreateBlueprint(UClass* ParentClass, UObject* Outer, const FName NewBPName, EBlueprintType BlueprintType,
	TSubclassOf<UBlueprint> BlueprintClassType, TSubclassOf<UBlueprintGeneratedClass> BlueprintGeneratedClassType, FName CallingContext)
{
	if (!Outer || NewBPName == NAME_None || !BlueprintClassType.Get())
	{
		return nullptr;
	}
	// Checked up front because NewObject, given a name already used in Outer, would not make a
	// second object beside the first.
	if (StaticFindObjectFast(UObject::StaticClass(), Outer, NewBPName))
	{
		UE_LOG(LogKismetEditorUtilities, Error, TEXT("Cannot create Blueprint %s in %s: the name is taken"), *NewBPName.ToString(), *Outer->GetPathName());
		return nullptr;
	}
	// An interface Blueprint derives from the interface base class, which no other Blueprint may.
	const bool bInterfaceParent = BlueprintType == BPTYPE_Interface && ParentClass == UInterface::StaticClass();
	// The interface base class carries CLASS_Interface, which CanCreateBlueprintOfClass refuses,
	// so that one pairing of type and parent has to skip the test.
	if (!bInterfaceParent && !CanCreateBlueprintOfClass(ParentClass))
	{
		UE_LOG(LogKismetEditorUtilities, Error, TEXT("Cannot create Blueprint %s: %s cannot be a Blueprint's parent"), *NewBPName.ToString(),
			ParentClass ? *ParentClass->GetPathName() : TEXT("None"));
		return nullptr;
	}

	UBlueprint* NewBP = NewObject<UBlueprint>(Outer, BlueprintClassType.Get(), NewBPName, RF_Public | RF_Standalone | RF_Transactional);
	NewBP->Status = BS_BeingCreated;
	NewBP->BlueprintType = BlueprintType;
	NewBP->ParentClass = ParentClass;
	NewBP->BlueprintGuid = FGuid::NewGuid();
	// This first pass makes GeneratedClass, which is the outer of the construction script created
	// below.
	NewBP->RegenerateClass(nullptr, nullptr);

	// Actors get their components from a construction script, and a construction script graph.
	if (ParentClass->IsChildOf(AActor::StaticClass()) && BlueprintType == BPTYPE_Normal)
	{
		NewBP->SimpleConstructionScript = NewObject<USimpleConstructionScript>(NewBP->GeneratedClass.Get(), USimpleConstructionScript::StaticClass(), NAME_None, RF_Transactional);
		UEdGraph* ConstructionGraph = FBlueprintEditorUtils::CreateNewGraph(NewBP, UEdGraphSchema_K2::FN_UserConstructionScript, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddFunctionGraph(NewBP, ConstructionGraph, false, AActor::StaticClass());
		ConstructionGraph->bAllowDeletion = false;
	}

	if (FBlueprintEditorUtils::DoesSupportEventGraphs(NewBP))
	{
		UEdGraph* EventGraph = FBlueprintEditorUtils::CreateNewGraph(NewBP, UEdGraphSchema_K2::GN_EventGraph, UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
		EventGraph->bAllowDeletion = false;
		FBlueprintEditorUtils::AddUbergraphPage(NewBP, EventGraph);
		for (const FDefaultEvents& Defaults : GetDefaultEvents())
		{
			// The native ancestor, not ParentClass itself, becomes the class the event nodes refer
			// to. A parent several Blueprints below Actor still gets events that refer to Actor.
			if (const UClass* EventClass = FindAncestorNamed(ParentClass, Defaults.ClassName))
			{
				int32 NodePosY = 0;
				for (const TCHAR* EventName : Defaults.Events)
				{
					AddDefaultEventNode(NewBP, EventGraph, FName(EventName), const_cast<UClass*>(EventClass), NodePosY);
				}
				break;
			}
		}
	}

	// The anim graph comes from the animation graph module, found by path so that the editor core does not link it.
	if (NewBP->IsA(UAnimBlueprint::StaticClass()))
	{
		UClass* GraphClass = FindObject<UClass>(nullptr, TEXT("/Script/AnimGraph.AnimationGraph"));
		UClass* SchemaClass = FindObject<UClass>(nullptr, TEXT("/Script/AnimGraph.AnimationGraphSchema"));
		if (GraphClass && SchemaClass)
		{
			UEdGraph* AnimGraph = FBlueprintEditorUtils::CreateNewGraph(NewBP, UEdGraphSchema_K2::GN_AnimGraph, GraphClass, SchemaClass);
			FBlueprintEditorUtils::AddDomainSpecificGraph(NewBP, AnimGraph);
			AnimGraph->bAllowDeletion = false;
		}
		else
		{
			UE_LOG(LogKismetEditorUtilities, Warning, TEXT("Animation Blueprint %s has no anim graph: the AnimGraph module is not loaded"), *NewBPName.ToString());
		}
	}

	// Regenerated a second time because the construction script and the graphs were added after
	// the first pass. Only then does the status leave BS_BeingCreated.
	NewBP->RegenerateClass(NewBP->GeneratedClass.Get(), nullptr);
	NewBP->Status = BS_UpToDate;
	return NewBP;
}

void FKismetEditorUtilities::CompileBlueprint(UBlueprint* BlueprintObj, EBlueprintCompileOptions CompileFlags, FCompilerResultsLog* pResults)
{
	if (!BlueprintObj)
	{
		return;
	}
	// The compiler context keeps a reference to its log, so a caller that passes none gets this
	// local one, which outlives the temporary context.
	FCompilerResultsLog LocalResults;
	FKismetCompilerContext(BlueprintObj, pResults ? *pResults : LocalResults).Compile();
	// In a batch compile no broadcast is sent from here, so code that listens for it is not told
	// of this Blueprint by this call.
	if (!EnumHasAnyFlags(CompileFlags, EBlueprintCompileOptions::BatchCompile))
	{
		BlueprintObj->BroadcastCompiled();
	}
}

bool FKismetEditorUtilities::GenerateBlueprintSkeleton(UBlueprint* BlueprintObj, bool bForceRegeneration)
{
	check(BlueprintObj);
	// An existing skeleton is kept as it is unless the caller forces a rebuild, so after a
	// structural change bForceRegeneration must be set.
	if (!BlueprintObj->SkeletonGeneratedClass || bForceRegeneration)
	{
		FKismetCompilerContext::RegenerateSkeleton(BlueprintObj);
	}
	return false;
}
