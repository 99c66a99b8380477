/*
 * A graph node that controls a timeline and shows its tracks as output pins. The data lives in a
 * timeline template in the Blueprint's Timelines, and the node reaches it by TimelineName alone,
 * so that name and the template's must change together. Placing or pasting a node picks a free
 * name and then makes the template; renaming updates the template and the nodes that use it;
 * destroying the node takes the template out of the list. The node's playback flags are copies,
 * read again from the template whenever pins are allocated. Copying relies on TimelineGuid, which
 * still identifies the source template when the name no longer does.
 */
#include "K2Node_Timeline.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "Curves/CurveFloat.h"
#include "Curves/CurveLinearColor.h"
#include "Curves/CurveVector.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Engine/TimelineTemplate.h"
#include "GameFramework/Actor.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

// The four playback flags are transient because ReadTemplateSettings refills them from the
// template. TimelineName and TimelineGuid are kept, being the node's only ties to it.
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_Timeline, UK2Node, {
	AddNativeProperty(Class, TEXT("TimelineName"), &UK2Node_Timeline::TimelineName);
	AddNativeProperty(Class, TEXT("bAutoPlay"), &UK2Node_Timeline::bAutoPlay, CPF_Transient);
	AddNativeProperty(Class, TEXT("TimelineGuid"), &UK2Node_Timeline::TimelineGuid);
	AddNativeProperty(Class, TEXT("bLoop"), &UK2Node_Timeline::bLoop, CPF_Transient);
	AddNativeProperty(Class, TEXT("bReplicated"), &UK2Node_Timeline::bReplicated, CPF_Transient);
	AddNativeProperty(Class, TEXT("bIgnoreTimeDilation"), &UK2Node_Timeline::bIgnoreTimeDilation, CPF_Transient);
})

const FName UK2Node_Timeline::PlayPinName(TEXT("Play"));
const FName UK2Node_Timeline::PlayFromStartPinName(TEXT("PlayFromStart"));
const FName UK2Node_Timeline::StopPinName(TEXT("Stop"));
const FName UK2Node_Timeline::ReversePinName(TEXT("Reverse"));
const FName UK2Node_Timeline::ReverseFromEndPinName(TEXT("ReverseFromEnd"));
const FName UK2Node_Timeline::UpdatePinName(TEXT("Update"));
const FName UK2Node_Timeline::FinishedPinName(TEXT("Finished"));
const FName UK2Node_Timeline::SetNewTimePinName(TEXT("SetNewTime"));
const FName UK2Node_Timeline::NewTimePinName(TEXT("NewTime"));
const FName UK2Node_Timeline::DirectionPinName(TEXT("Direction"));

// What the editor's Blueprint utilities do for timelines, kept here because this module sits below the editor's.
namespace
{
	/** Timelines need a Blueprint with an event graph whose class is an actor. */
	bool DoesBlueprintSupportTimelines(const UBlueprint* Blueprint)
	{
		// A null Blueprint gives a null Parent, which ends the test below before Blueprint is
		// dereferenced.
		const UClass* Parent = Blueprint ? Blueprint->ParentClass.Get() : nullptr;
		return Parent && Parent->IsChildOf(AActor::StaticClass()) && Blueprint->BlueprintType != BPTYPE_MacroLibrary
			&& Blueprint->BlueprintType != BPTYPE_Interface && Blueprint->BlueprintType != BPTYPE_FunctionLibrary;
	}

	/** Whether a member of the Blueprint (variable, component, timeline, graph, or a member of its class) has the name. */
	bool IsTimelineNameTaken(const UBlueprint* Blueprint, const FName Name)
	{
		// The Blueprint's own lists are asked before its class, since a member added after the
		// last compile is not in the class yet.
		if (Blueprint->FindTimelineTemplateByVariableName(Name)
			|| Blueprint->NewVariables.ContainsByPredicate([Name](const FBPVariableDescription& Variable) { return Variable.VarName == Name; }))
		{
			return true;
		}
		if (const USimpleConstructionScript* Script = Blueprint->SimpleConstructionScript)
		{
			for (const USCS_Node* Node : Script->GetAllNodes())
			{
				if (Node->GetVariableName() == Name)
				{
					return true;
				}
			}
		}
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		if (Graphs.ContainsByPredicate([Name](const UEdGraph* Graph) { return Graph->GetFName() == Name; }))
		{
			return true;
		}
		// The skeleton class is preferred, with the generated class as fallback. Both lookups also
		// search parent classes, so an inherited property or function blocks the name too.
		const UClass* Class = Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get();
		return Class && (Class->FindPropertyByName(Name) || Class->FindFunctionByName(Name));
	}

	/** "Timeline_0", "Timeline_1", ...: the first no member of the Blueprint has. */
	FName FindUniqueTimelineName(const UBlueprint* Blueprint)
	{
		// If Timeline_0 is a variable and Timeline_1 a graph, the result is Timeline_2. The loop
		// ends because a Blueprint has finitely many members.
		for (int32 Index = 0;; ++Index)
		{
			const FName Name(*FString::Printf(TEXT("Timeline_%d"), Index));
			if (!IsTimelineNameTaken(Blueprint, Name))
			{
				return Name;
			}
		}
	}

	/** A template for the timeline variable in the Blueprint's Timelines, inside its generated class; null when that name has one. */
	UTimelineTemplate* AddNewTimeline(UBlueprint* Blueprint, const FName TimelineVarName, const UTimelineTemplate* CopyOf)
	{
		// Callers must expect null: the Blueprint cannot hold timelines, the name already has a
		// template, or there is no generated class to put one in.
		if (!DoesBlueprintSupportTimelines(Blueprint) || Blueprint->FindTimelineTemplateByVariableName(TimelineVarName) || !Blueprint->GeneratedClass.Get())
		{
			return nullptr;
		}
		Blueprint->Modify();
		// The object name is derived from the variable name, and RenameTimeline derives it the
		// same way; the two must stay in step.
		const FName TemplateName(*UTimelineTemplate::TimelineVariableNameToTemplateName(TimelineVarName));
		UTimelineTemplate* Template = NewObject<UTimelineTemplate>(Blueprint->GeneratedClass.Get(), TemplateName, RF_Transactional);
		if (CopyOf)
		{
			// A copy of every setting and track; the copy keeps its own new identity.
			const FGuid OwnGuid = Template->TimelineGuid;
			// Copies property by property, which for the tracks' curves copies only the pointers.
			// The new template shares its curves with the source until TakeOverTimelineCurves
			// runs.
			for (TFieldIterator<FProperty> It(UTimelineTemplate::StaticClass()); It; ++It)
			{
				It->CopyCompleteValue_InContainer(Template, CopyOf);
			}
			Template->TimelineGuid = OwnGuid;
		}
		Blueprint->Timelines.Add(Template);
		// The timeline becomes a variable of the class only when the Blueprint is compiled again,
		// hence the dirty status.
		Blueprint->Status = BS_Dirty;
		Blueprint->MarkPackageDirty();
		return Template;
	}

	/**
	 * The Blueprint's own copy of a curve that belongs to another Blueprint (curves of a timeline live in its Blueprint);
	 * curve assets of their own are shared, not copied.
	 */
	template <typename CurveType>
	void TakeOverTimelineCurve(TObjectPtr<CurveType>& Curve, bool bIsExternalCurve, UBlueprint* Blueprint)
	{
		// The test is whether some Blueprint owns the curve, not which one. A timeline duplicated
		// within its own Blueprint therefore gets separate curves too, and editing one does not
		// change the other.
		if (!Curve || bIsExternalCurve || !Curve->GetOuter() || !Curve->GetOuter()->template IsA<UBlueprint>())
		{
			return;
		}
		// The name has to be unique inside the Blueprint, as the copy is created there next to the
		// curves of its other timelines.
		CurveType* Copy = NewObject<CurveType>(Blueprint, FName(*UTimelineTemplate::MakeUniqueCurveName(Curve.Get(), Blueprint)), RF_Public | RF_Transactional);
		for (TFieldIterator<FProperty> It(CurveType::StaticClass()); It; ++It)
		{
			It->CopyCompleteValue_InContainer(Copy, Curve.Get());
		}
		// Curve refers to the track's own field, so this switches the track over to the copy.
		Curve = Copy;
	}

	// Gives a freshly copied template curves of its own. Each kind of track holds its curve in a
	// different field, event tracks included, so the four arrays are walked separately.
	void TakeOverTimelineCurves(UTimelineTemplate* Template, UBlueprint* Blueprint)
	{
		for (FTTEventTrack& Track : Template->EventTracks)
		{
			TakeOverTimelineCurve(Track.CurveKeys, Track.bIsExternalCurve, Blueprint);
		}
		for (FTTFloatTrack& Track : Template->FloatTracks)
		{
			TakeOverTimelineCurve(Track.CurveFloat, Track.bIsExternalCurve, Blueprint);
		}
		for (FTTVectorTrack& Track : Template->VectorTracks)
		{
			TakeOverTimelineCurve(Track.CurveVector, Track.bIsExternalCurve, Blueprint);
		}
		for (FTTLinearColorTrack& Track : Template->LinearColorTracks)
		{
			TakeOverTimelineCurve(Track.CurveLinearColor, Track.bIsExternalCurve, Blueprint);
		}
	}
}

void UK2Node_Timeline::AllocateDefaultPins()
{
	// Set here rather than by default, so the node's text carries it as the editor's does.
	bCanRenameNode = true;
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, PlayPinName);
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, PlayFromStartPinName);
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, StopPinName);
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, ReversePinName);
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, ReverseFromEndPinName);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UpdatePinName);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, FinishedPinName);
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, SetNewTimePinName);
	UEdGraphPin* NewTime = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float, NewTimePinName);
	NewTime->DefaultValue = TEXT("0.0");
	// With both values equal the pin counts as untouched by the user.
	NewTime->AutogeneratedDefaultValue = NewTime->DefaultValue;
	// FindObject does not load anything; if the enumeration is not in memory the pin is a plain
	// byte.
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Byte, FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ETimelineDirection")), DirectionPinName);

	UBlueprint* Blueprint = GetBlueprint();
	UTimelineTemplate* Template = Blueprint ? Blueprint->FindTimelineTemplateByVariableName(TimelineName) : nullptr;
	// A node without a timeline, such as a menu's template node, still gets the fixed pins above
	// and keeps the flags it has.
	if (!Template)
	{
		return;
	}
	// One pin per track, in the order the timeline editor lists them.
	for (int32 DisplayIndex = 0; DisplayIndex < Template->GetNumDisplayTracks(); ++DisplayIndex)
	{
		CreateTrackPin(*Template, Template->GetDisplayTrackId(DisplayIndex));
	}
	ReadTemplateSettings(Template);
}

// Adds the output for one track, named after it. TrackIndex counts within the array of the track's
// own type, so the type has to choose the array first: a float track with index 0 is
// FloatTracks[0], wherever it is displayed.
void UK2Node_Timeline::CreateTrackPin(const UTimelineTemplate& Template, const FTTTrackId TrackId)
{
	const int32 Index = TrackId.TrackIndex;
	switch (TrackId.TrackType)
	{
	case FTTTrackBase::TT_Event:
		// A display entry that points past the end of its array makes no pin, here and in the
		// cases below.
		if (Template.EventTracks.IsValidIndex(Index))
		{
			CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, Template.EventTracks[Index].GetTrackName());
		}
		break;
	case FTTTrackBase::TT_FloatInterp:
		if (Template.FloatTracks.IsValidIndex(Index))
		{
			CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Real, UEdGraphSchema_K2::PC_Float, Template.FloatTracks[Index].GetTrackName());
		}
		break;
	case FTTTrackBase::TT_VectorInterp:
		if (Template.VectorTracks.IsValidIndex(Index))
		{
			CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, TBaseStructure<FVector>::Get(), Template.VectorTracks[Index].GetTrackName());
		}
		break;
	case FTTTrackBase::TT_LinearColorInterp:
		if (Template.LinearColorTracks.IsValidIndex(Index))
		{
			CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, TBaseStructure<FLinearColor>::Get(), Template.LinearColorTracks[Index].GetTrackName());
		}
		break;
	default:
		break;
	}
}

// Template must not be null; both callers check it first. The copy goes one way, so changing a
// flag on the node does not change the timeline.
void UK2Node_Timeline::ReadTemplateSettings(const UTimelineTemplate* Template)
{
	bAutoPlay = Template->bAutoPlay;
	bLoop = Template->bLoop;
	bReplicated = Template->bReplicated;
	bIgnoreTimeDilation = Template->bIgnoreTimeDilation;
}

FText UK2Node_Timeline::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// In the menu there is no particular timeline to name yet; elsewhere the title is the
	// timeline's name and follows a rename.
	if (TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(TEXT("Add Timeline..."));
	}
	return FText::FromName(TimelineName);
}

FText UK2Node_Timeline::GetTooltipText() const
{
	return FText::FromString(TEXT("Timeline node allows values to be keyframed over time.\nDouble click to open timeline editor."));
}

bool UK2Node_Timeline::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	// The graph must itself be listed among the event graph pages, so function and macro graphs
	// are refused even in an actor Blueprint.
	return Super::IsCompatibleWithGraph(TargetGraph) && Blueprint && Blueprint->UbergraphPages.Contains(TargetGraph) && DoesBlueprintSupportTimelines(Blueprint);
}

void UK2Node_Timeline::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	UClass* ActionKey = GetClass();
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	// The node gets a free timeline name; a node placed for real also gets its timeline.
	auto CustomizeTimelineNode = [](UEdGraphNode* NewNode, bool bIsTemplateNode) {
		// The cast holds because the spawner below is created for this node's own class.
		UK2Node_Timeline* TimelineNode = static_cast<UK2Node_Timeline*>(NewNode);
		if (UBlueprint* Blueprint = TimelineNode->GetBlueprint())
		{
			TimelineNode->TimelineName = FindUniqueTimelineName(Blueprint);
			// The name is chosen first because the template is made under it. A template node
			// stops there, so merely showing the menu adds no timeline to the Blueprint.
			if (!bIsTemplateNode)
			{
				AddNewTimeline(Blueprint, TimelineNode->TimelineName, nullptr);
			}
		}
	};
	ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr, UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda(CustomizeTimelineNode)));
}

// Stores the template's identity on the node so that it travels with the copied data.
// PostPasteNode searches by it, because the pasted node may land in a Blueprint that knows nothing
// of the old name.
void UK2Node_Timeline::PrepareForCopying()
{
	const UBlueprint* Blueprint = GetBlueprint();
	if (const UTimelineTemplate* Template = Blueprint ? Blueprint->FindTimelineTemplateByVariableName(TimelineName) : nullptr)
	{
		TimelineGuid = Template->TimelineGuid;
	}
}

void UK2Node_Timeline::PostPasteNode()
{
	Super::PostPasteNode();
	UBlueprint* Blueprint = GetBlueprint();
	if (!Blueprint)
	{
		return;
	}
	// The template the copied node played, wherever it lives now (another Blueprint, or this one for a duplicate).
	const UTimelineTemplate* OldTemplate = nullptr;
	// An invalid identity ends the loop before the first step. OldTemplate then stays null and the
	// pasted node gets an empty timeline with default settings.
	for (TObjectIterator<UTimelineTemplate> It; It && TimelineGuid.IsValid(); ++It)
	{
		// Destroyed templates can linger in memory until they are collected, and the class default
		// object is no real timeline; neither may serve as the source.
		if (!It->HasAnyFlags(RF_MirroredGarbage) && !It->HasAnyFlags(RF_ClassDefaultObject) && It->TimelineGuid == TimelineGuid)
		{
			OldTemplate = *It;
			break;
		}
	}
	// As the editor does, the pasted timeline always gets a name of its own.
	TimelineName = FindUniqueTimelineName(Blueprint);
	// On null the node keeps its new name but has no timeline. Otherwise the curves are taken over
	// right away, while the copied tracks still point at those of the source.
	if (UTimelineTemplate* Template = AddNewTimeline(Blueprint, TimelineName, OldTemplate))
	{
		TakeOverTimelineCurves(Template, Blueprint);
		ReadTemplateSettings(Template);
	}
}

void UK2Node_Timeline::OnRenameNode(const FString& NewName)
{
	RenameTimeline(NewName);
}

// Gives the timeline a new name and returns true, or returns false with nothing changed.
bool UK2Node_Timeline::RenameTimeline(const FString& NewName)
{
	UBlueprint* Blueprint = GetBlueprint();
	const FName NewTimelineName(*NewName);
	UTimelineTemplate* Template = Blueprint ? Blueprint->FindTimelineTemplateByVariableName(TimelineName) : nullptr;
	// The string comparison is case-sensitive while FName equality is not, which lets a change of
	// case through. From "fade" to "Fade" the strings differ but the names are equal, so the taken
	// check is skipped; it would find this very timeline and refuse.
	if (!Template || NewName.IsEmpty() || NewTimelineName == NAME_None || NewName.Equals(TimelineName.ToString(), ESearchCase::CaseSensitive)
		|| (NewTimelineName != TimelineName && IsTimelineNameTaken(Blueprint, NewTimelineName)))
	{
		return false;
	}
	// The timeline is the node's variable: its template and every node that plays it take the new name.
	const FName OldName = TimelineName;
	// Recorded before the rename so that undo can restore the old name.
	Template->Modify();
	Template->Rename(*UTimelineTemplate::TimelineVariableNameToTemplateName(NewTimelineName), Template->GetOuter(), REN_DontCreateRedirectors);
	TArray<UEdGraph*> Graphs;
	Blueprint->GetAllGraphs(Graphs);
	for (UEdGraph* Graph : Graphs)
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			// Compared with the saved OldName, because this node is among those visited and its
			// own TimelineName changes during the loop.
			if (UK2Node_Timeline* TimelineNode = Cast<UK2Node_Timeline>(Node); TimelineNode && TimelineNode->TimelineName == OldName)
			{
				TimelineNode->Modify();
				TimelineNode->TimelineName = NewTimelineName;
				TimelineNode->ErrorMsg.Empty();
				TimelineNode->bHasCompilerMessage = false;
			}
		}
	}
	// The compiled class still has the variable under the old name until the next compile.
	Blueprint->Status = BS_Dirty;
	Blueprint->MarkPackageDirty();
	return true;
}

void UK2Node_Timeline::DestroyNode()
{
	UBlueprint* Blueprint = GetBlueprint();
	// The node's timeline goes with it. Modify comes before the removal, so that undo puts the
	// template back in Timelines.
	if (UTimelineTemplate* Template = Blueprint ? Blueprint->FindTimelineTemplateByVariableName(TimelineName) : nullptr)
	{
		Blueprint->Modify();
		Blueprint->Timelines.Remove(Template);
		Blueprint->Status = BS_Dirty;
		Blueprint->MarkPackageDirty();
	}
	Super::DestroyNode();
}
