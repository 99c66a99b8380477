/*
 * Implements graph nodes and the pins they own. Pins are plain heap objects rather than UObjects,
 * so the node itself has to delete them, report their object references to the garbage collector,
 * write them as text and save them for undo. A pin taken off a node is not freed but moved from
 * Pins to TrashedPins, where it stays until the node is destroyed; undo records rely on this,
 * since they hold raw pin pointers. Text import creates the pins first and resolves the relations
 * between them afterwards.
 */
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphSchema.h"
#include "Misc/ITransactionObjectAnnotation.h"
#include "Serialization/Archive.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_ENUM(ENodeEnabledState, TEXT("/Script/Engine"), "ENodeEnabledState", UEnum::ECppForm::EnumClass,
	{{TEXT("Enabled"), 0}, {TEXT("Disabled"), 1}, {TEXT("DevelopmentOnly"), 2}})
IMPLEMENT_INTRINSIC_ENUM(ENodeAdvancedPins::Type, TEXT("/Script/Engine"), "ENodeAdvancedPins", UEnum::ECppForm::Namespaced,
	{{TEXT("NoPins"), 0}, {TEXT("Shown"), 1}, {TEXT("Hidden"), 2}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UEdGraphNode, UObject, {
	AddNativeProperty(Class, TEXT("NodePosX"), &UEdGraphNode::NodePosX);
	AddNativeProperty(Class, TEXT("NodePosY"), &UEdGraphNode::NodePosY);
	AddNativeProperty(Class, TEXT("NodeWidth"), &UEdGraphNode::NodeWidth);
	AddNativeProperty(Class, TEXT("NodeHeight"), &UEdGraphNode::NodeHeight);
	AddNativeProperty(Class, TEXT("AdvancedPinDisplay"), &UEdGraphNode::AdvancedPinDisplay);
	AddNativeProperty(Class, TEXT("EnabledState"), &UEdGraphNode::EnabledState);
	AddNativeProperty(Class, TEXT("bUserSetEnabledState"), &UEdGraphNode::bUserSetEnabledState);
	AddNativeProperty(Class, TEXT("bCommentBubblePinned"), &UEdGraphNode::bCommentBubblePinned);
	AddNativeProperty(Class, TEXT("bCommentBubbleVisible"), &UEdGraphNode::bCommentBubbleVisible);
	AddNativeProperty(Class, TEXT("bCommentBubbleMakeVisible"), &UEdGraphNode::bCommentBubbleMakeVisible);
	AddNativeProperty(Class, TEXT("bCanRenameNode"), &UEdGraphNode::bCanRenameNode);
	AddNativeProperty(Class, TEXT("NodeComment"), &UEdGraphNode::NodeComment);
	AddNativeProperty(Class, TEXT("NodeGuid"), &UEdGraphNode::NodeGuid);
	AddNativeProperty(Class, TEXT("bHasCompilerMessage"), &UEdGraphNode::bHasCompilerMessage);
	AddNativeProperty(Class, TEXT("ErrorType"), &UEdGraphNode::ErrorType);
	AddNativeProperty(Class, TEXT("ErrorMsg"), &UEdGraphNode::ErrorMsg);
})

namespace
{
	/** The pins of a node as an undo step keeps them: the pin objects and a copy of each one's state. */
	class FNodePinsAnnotation final : public ITransactionObjectAnnotation
	{
	public:
		struct FPinState
		{
			// The live pin, not owned here. The address stays good because a removed pin waits in
			// its node's TrashedPins.
			UEdGraphPin* Pin = nullptr;
			// Points into Copies and holds the pin's state at the time of the record.
			UEdGraphPin* Copy = nullptr;
		};

		explicit FNodePinsAnnotation(const UEdGraphNode* Node)
		{
			// The copies share one allocation; reserved whole, so none of them moves once taken.
			Copies.Reserve(Node->Pins.Num());
			Pins.Reserve(Node->Pins.Num());
			for (UEdGraphPin* Pin : Node->Pins)
			{
				FPinState& State = Pins.AddDefaulted_GetRef();
				State.Pin = Pin;
				State.Copy = &Copies[Copies.Emplace(*Pin)];
			}
		}

		void AddReferencedObjects(FReferenceCollector& Collector) override
		{
			for (const FPinState& State : Pins)
			{
				// The live pin may have dropped this object since, so the record has to keep it
				// alive for an undo.
				Collector.AddReferencedObject(State.Copy->DefaultObject);
				// Linked pins belong to other nodes; keep those nodes while the record may put the links back.
				for (UEdGraphPin* Linked : State.Copy->LinkedTo)
				{
					UObject* LinkedNode = Linked->GetOwningNodeUnchecked();
					Collector.HandleObjectReference(LinkedNode);
				}
			}
		}

		TArray<FPinState> Pins;

	private:
		TArray<UEdGraphPin> Copies;
	};
}

// A pin must stand in only one of the two lists, or it would be deleted twice. MarkAsGarbage and
// PostEditUndo both keep to that.
UEdGraphNode::~UEdGraphNode()
{
	for (UEdGraphPin* Pin : Pins)
	{
		delete Pin;
	}
	for (UEdGraphPin* Pin : TrashedPins)
	{
		delete Pin;
	}
}

UEdGraphPin* UEdGraphNode::CreatePin(EEdGraphPinDirection Dir, const FName PinCategory, const FName PinName, const FCreatePinParams& PinParams)
{
	return CreatePin(Dir, PinCategory, NAME_None, nullptr, PinName, PinParams);
}

UEdGraphPin* UEdGraphNode::CreatePin(EEdGraphPinDirection Dir, const FName PinCategory, const FName PinSubCategory, const FName PinName,
	const FCreatePinParams& PinParams)
{
	return CreatePin(Dir, PinCategory, PinSubCategory, nullptr, PinName, PinParams);
}

UEdGraphPin* UEdGraphNode::CreatePin(EEdGraphPinDirection Dir, const FName PinCategory, UObject* PinSubCategoryObject, const FName PinName,
	const FCreatePinParams& PinParams)
{
	return CreatePin(Dir, PinCategory, NAME_None, PinSubCategoryObject, PinName, PinParams);
}

// The shorter overloads above come here with NAME_None or null for the parts they lack; this one
// packs everything into a pin type.
UEdGraphPin* UEdGraphNode::CreatePin(EEdGraphPinDirection Dir, const FName PinCategory, const FName PinSubCategory, UObject* PinSubCategoryObject,
	const FName PinName, const FCreatePinParams& PinParams)
{
	FEdGraphPinType PinType(PinCategory, PinSubCategory, PinSubCategoryObject, PinParams.ContainerType, PinParams.bIsReference, PinParams.ValueTerminalType);
	// Set separately because the constructor call above does not pass it.
	PinType.bIsConst = PinParams.bIsConst;
	return CreatePin(Dir, PinType, PinName, PinParams.Index);
}

UEdGraphPin* UEdGraphNode::CreatePin(EEdGraphPinDirection Dir, const FEdGraphPinType& InPinType, const FName PinName, int32 Index)
{
	UEdGraphPin* Pin = UEdGraphPin::CreatePin(this);
	Pin->PinName = PinName;
	Pin->Direction = Dir;
	Pin->PinType = InPinType;
	// Recorded before the pin joins the list, so an undo returns to the node without it.
	Modify(false);
	// With three pins, index 1 inserts after the first, index 3 inserts at the end, and index 7 is
	// past the end and simply appends.
	if (Index == INDEX_NONE || Index > Pins.Num())
	{
		Pins.Add(Pin);
	}
	else
	{
		Pins.Insert(Pin, Index);
	}
	return Pin;
}

// Returns the first match in pin order. EGPD_MAX stands for either direction, which matters when
// an input and an output share a name.
UEdGraphPin* UEdGraphNode::FindPin(const FName PinName, const EEdGraphPinDirection Direction) const
{
	for (UEdGraphPin* Pin : Pins)
	{
		if (Pin->PinName == PinName && (Direction == EGPD_MAX || Pin->Direction == Direction))
		{
			return Pin;
		}
	}
	return nullptr;
}

UEdGraphPin* UEdGraphNode::FindPinChecked(const FName PinName, const EEdGraphPinDirection Direction) const
{
	UEdGraphPin* Pin = FindPin(PinName, Direction);
	// For callers that know the pin exists; use FindPin where it may be absent.
	check(Pin);
	return Pin;
}

UEdGraphPin* UEdGraphNode::FindPinById(const FGuid PinId) const
{
	for (UEdGraphPin* Pin : Pins)
	{
		if (Pin->PinId == PinId)
		{
			return Pin;
		}
	}
	return nullptr;
}

bool UEdGraphNode::RemovePin(UEdGraphPin* Pin)
{
	// A pin of another node is refused, as is one already removed, since that one is no longer in
	// Pins.
	if (!Pin || !Pins.Contains(Pin))
	{
		return false;
	}
	Modify();
	Pin->BreakAllPinLinks();
	// Moves the pin to TrashedPins instead of deleting it, so the caller's pointer and any undo
	// record remain usable.
	Pin->MarkAsGarbage();
	return true;
}

void UEdGraphNode::BreakAllNodeLinks()
{
	for (UEdGraphPin* Pin : Pins)
	{
		// The argument asks for the nodes at the other ends to be notified; this node gets no call
		// from it.
		Pin->BreakAllPinLinks(true);
	}
}

// Rebuilds the pins from AllocateDefaultPins and carries links, ids and user-set values over to
// new pins with the same name and direction. Old pins without a counterpart lose their links.
// Pointers to old pins held by callers refer to trashed pins afterwards.
void UEdGraphNode::ReconstructNode()
{
	Modify();
	// Taking the old pins out first lets AllocateDefaultPins start from an empty list and makes
	// FindPin below see new pins only.
	TArray<UEdGraphPin*> OldPins = MoveTemp(Pins);
	Pins.Reset();
	AllocateDefaultPins();
	for (UEdGraphPin* OldPin : OldPins)
	{
		if (UEdGraphPin* NewPin = FindPin(OldPin->PinName, OldPin->Direction))
		{
			NewPin->MovePersistentDataFromOldPin(*OldPin);
		}
		// A matched pin has already handed its links over, so this breaks only the links of pins
		// that found no successor.
		OldPin->BreakAllPinLinks();
		OldPin->MarkAsGarbage();
	}
}

UEdGraph* UEdGraphNode::GetGraph() const
{
	// Null when the node's outer is not a graph, which GetSchema and DestroyNode both allow for.
	return Cast<UEdGraph>(GetOuter());
}

const UEdGraphSchema* UEdGraphNode::GetSchema() const
{
	const UEdGraph* Graph = GetGraph();
	return Graph ? Graph->GetSchema() : nullptr;
}

bool UEdGraphNode::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	const UEdGraphSchema* Schema = TargetGraph ? TargetGraph->GetSchema() : nullptr;
	// A missing graph, or one without a schema, counts as incompatible.
	return Schema && CanCreateUnderSpecifiedSchema(Schema);
}

FText UEdGraphNode::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(GetClass()->GetName());
}

void UEdGraphNode::SetEnabledState(ENodeEnabledState NewState, bool bUserAction)
{
	// The flag is only raised here: a later automatic change leaves it set, so the user's choice
	// is remembered.
	if (bUserAction)
	{
		bUserSetEnabledState = true;
	}
	EnabledState = NewState;
}

// Turns the node into a disabled placeholder with an explanatory comment. Linking one of its pins
// through MakeLinkTo enables it again and clears the comment.
void UEdGraphNode::MakeAutomaticallyPlacedGhostNode()
{
	EnabledState = ENodeEnabledState::Disabled;
	NodeComment = TEXT("This node is disabled and will not be called.\nDrag off pins to build functionality.");
	bUserSetEnabledState = false;
	bCommentBubbleVisible = true;
}

void UEdGraphNode::DestroyNode()
{
	if (UEdGraph* Graph = GetGraph())
	{
		Graph->RemoveNode(this);
	}
}

TSharedPtr<ITransactionObjectAnnotation> UEdGraphNode::FactoryTransactionAnnotation(const ETransactionAnnotationCreationMode InCreationMode) const
{
	// The transaction system keeps this beside the node's properties, because pins are not among
	// the properties registered above.
	return MakeShared<FNodePinsAnnotation>(this);
}

void UEdGraphNode::PostEditUndo(TSharedPtr<ITransactionObjectAnnotation> TransactionAnnotation)
{
	// The cast is unchecked and relies on FactoryTransactionAnnotation being the source of the
	// annotation.
	const FNodePinsAnnotation* Saved = static_cast<const FNodePinsAnnotation*>(TransactionAnnotation.Get());
	if (!Saved)
	{
		PostEditUndo();
		return;
	}
	// Pins that the saved state does not hold go to the trash; the saved ones come back with their state.
	for (UEdGraphPin* Pin : Pins)
	{
		if (!Saved->Pins.ContainsByPredicate([Pin](const FNodePinsAnnotation::FPinState& State) { return State.Pin == Pin; }))
		{
			Pin->bWasTrashed = true;
			TrashedPins.AddUnique(Pin);
		}
	}
	// The list is rebuilt from the record, which restores the pin order as well as the set of
	// pins.
	Pins.Reset();
	for (const FNodePinsAnnotation::FPinState& State : Saved->Pins)
	{
		*State.Pin = *State.Copy;
		// Without this, a later MarkAsGarbage would return early and never take the pin out of
		// Pins.
		State.Pin->bWasTrashed = false;
		TrashedPins.Remove(State.Pin);
		Pins.Add(State.Pin);
	}
	// Called last, so that overrides see the restored pins.
	PostEditUndo();
}

void UEdGraphNode::ExportCustomProperties(FOutputDevice& Out, uint32 Indent)
{
	// Each line is built in one string and logged as it is, without a format pass over the long pin record.
	FString Line;
	for (const UEdGraphPin* Pin : Pins)
	{
		Line = FString::ChrN(static_cast<int32>(Indent), ' ');
		Line += TEXT("CustomProperties Pin ");
		// The record names linked pins by node name and pin id, so the import can find them again.
		Pin->ExportTextItem(Line, PPF_Delimited);
		Line += TEXT("\n");
		Out.Log(Line);
	}
}

void UEdGraphNode::ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn)
{
	// Each line is read in place: ended by a line break, without the white space around it; only the record after
	// "CustomProperties Pin " is copied, so that reading it stops at its own end.
	static const TCHAR* const RecordPrefix = TEXT("CustomProperties Pin ");
	static const int32 RecordPrefixLen = FCString::Strlen(RecordPrefix);
	for (const TCHAR* LineStart = SourceText; *LineStart;)
	{
		const TCHAR* LineEnd = LineStart;
		while (*LineEnd && *LineEnd != '\n' && *LineEnd != '\r')
		{
			++LineEnd;
		}
		const TCHAR* First = LineStart;
		const TCHAR* Last = LineEnd;
		// Steps over one line-break character. For "\r\n" the next round starts at the '\n', finds
		// an empty line and skips it.
		LineStart = *LineEnd ? LineEnd + 1 : LineEnd;
		while (First < Last && FChar::IsWhitespace(*First))
		{
			++First;
		}
		while (Last > First && FChar::IsWhitespace(Last[-1]))
		{
			--Last;
		}
		// The prefix is 21 characters long, so shorter lines are rejected before any comparison.
		// Lines of other kinds are passed over without a warning.
		if (Last - First < RecordPrefixLen || FCString::Strncmp(First, RecordPrefix, RecordPrefixLen) != 0)
		{
			continue;
		}
		UEdGraphPin* Pin = UEdGraphPin::CreatePin(this);
		const FString Record(static_cast<int32>(Last - First - RecordPrefixLen), First + RecordPrefixLen);
		const TCHAR* Cursor = *Record;
		if (Pin->ImportTextItem(Cursor, PPF_Delimited, this, Warn))
		{
			// The pin joins the node only once its record has been read in full.
			Pins.Add(Pin);
		}
		else
		{
			// Nothing else points at the pin yet: ImportTextItem queues its links and relations
			// only after reading the whole record.
			delete Pin;
		}
	}
	// Must wait for the last line, since a pin may name a parent or sub-pin whose record comes
	// later. Links to other pins wait longer, for example until the graph's PostLoad.
	UEdGraphPin::ResolveSubPinReferences(this);
}

void UEdGraphNode::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// The types' weak references; the pins' strong ones (default objects, member parents) go with AddReferencedObjects.
	for (UEdGraphPin* Pin : Pins)
	{
		Ar << Pin->PinType.PinSubCategoryObject;
		Ar << Pin->PinType.PinValueType.TerminalSubCategoryObject;
	}
}

// The garbage collector cannot see into pins, so objects they use would be collected unless
// reported here.
void UEdGraphNode::AddReferencedObjects(FReferenceCollector& Collector)
{
	for (UEdGraphPin* Pin : Pins)
	{
		Collector.AddReferencedObject(Pin->DefaultObject);
		Collector.AddReferencedObject(Pin->PinType.PinSubCategoryMemberReference.MemberParent);
	}
	for (UEdGraphPin* Pin : TrashedPins)
	{
		// Trashed pins count too, because an undo can bring them back.
		Collector.AddReferencedObject(Pin->DefaultObject);
	}
}
