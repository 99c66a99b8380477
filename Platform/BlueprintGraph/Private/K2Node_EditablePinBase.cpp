/*
 * Keeps the pins a user adds to a node as definitions in UserDefinedPins, apart from the live
 * graph pins, so that the pins can be made again from them. Creating and removing a pin changes
 * both sides together, and CreateUserDefinedPins makes the pins that are missing. The definitions
 * are not a reflected property, so undo, archives and text copying each handle them explicitly:
 * undo through an annotation, copying through one text record per definition. The function
 * metadata struct at the top is a separate store of named strings.
 */
#include "K2Node_EditablePinBase.h"
#include "EdGraphSchema_K2.h"
#include "Containers/StringView.h"
#include "Misc/ITransactionObjectAnnotation.h"
#include "Serialization/Archive.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FKismetUserDeclaredFunctionMetadata, TEXT("/Script/BlueprintGraph"), {
	AddNativeProperty(Struct, TEXT("ToolTip"), &FKismetUserDeclaredFunctionMetadata::ToolTip);
	AddNativeProperty(Struct, TEXT("Category"), &FKismetUserDeclaredFunctionMetadata::Category);
	AddNativeProperty(Struct, TEXT("Keywords"), &FKismetUserDeclaredFunctionMetadata::Keywords);
	AddNativeProperty(Struct, TEXT("CompactNodeTitle"), &FKismetUserDeclaredFunctionMetadata::CompactNodeTitle);
	AddNativeProperty(Struct, TEXT("InstanceTitleColor"), &FKismetUserDeclaredFunctionMetadata::InstanceTitleColor);
	AddNativeProperty(Struct, TEXT("DeprecationMessage"), &FKismetUserDeclaredFunctionMetadata::DeprecationMessage);
	AddNativeProperty(Struct, TEXT("bIsDeprecated"), &FKismetUserDeclaredFunctionMetadata::bIsDeprecated);
	AddNativeProperty(Struct, TEXT("bCallInEditor"), &FKismetUserDeclaredFunctionMetadata::bCallInEditor);
	AddNativeProperty(Struct, TEXT("bThreadSafe"), &FKismetUserDeclaredFunctionMetadata::bThreadSafe);
	AddNativeProperty(Struct, TEXT("bIsUnsafeDuringActorConstruction"), &FKismetUserDeclaredFunctionMetadata::bIsUnsafeDuringActorConstruction);
	AddNativeProperty(Struct, TEXT("MetaDataMap"), &FKismetUserDeclaredFunctionMetadata::MetaDataMap);
})

// A key of None is never stored, as in the editor.
bool FKismetUserDeclaredFunctionMetadata::HasMetaData(FName Key) const
{
	return !Key.IsNone() && MetaDataMap.Contains(Key);
}

const FString& FKismetUserDeclaredFunctionMetadata::GetMetaData(FName Key) const
{
	// Static because a reference to it is returned and must outlive the call. A missing key and a
	// stored empty string look the same here; HasMetaData tells them apart.
	static const FString Empty;
	const FString* Value = Key.IsNone() ? nullptr : MetaDataMap.Find(Key);
	// The reference may point into the map, so it should not be kept across a later SetMetaData or
	// RemoveMetaData.
	return Value ? *Value : Empty;
}

void FKismetUserDeclaredFunctionMetadata::SetMetaData(FName Key, FString&& Value)
{
	if (!Key.IsNone())
	{
		// Add replaces the value of a key that is already there, so each key has one value.
		MetaDataMap.Add(Key, MoveTemp(Value));
	}
}

void FKismetUserDeclaredFunctionMetadata::SetMetaData(FName Key, const FStringView Value)
{
	if (!Key.IsNone())
	{
		// A view does not own its characters, so the map gets a copy.
		MetaDataMap.Add(Key, FString(Value));
	}
}

void FKismetUserDeclaredFunctionMetadata::RemoveMetaData(FName Key)
{
	if (!Key.IsNone())
	{
		MetaDataMap.Remove(Key);
	}
}

const TMap<FName, FString>& FKismetUserDeclaredFunctionMetadata::GetMetaDataMap() const
{
	return MetaDataMap;
}

// ExportCustomProperties and ImportCustomProperties work through these reflected properties, so a
// new field must be registered here or it is lost when a node is copied as text.
IMPLEMENT_INTRINSIC_STRUCT(FUserPinInfo, TEXT("/Script/BlueprintGraph"), {
	AddNativeProperty(Struct, TEXT("PinName"), &FUserPinInfo::PinName);
	AddNativeProperty(Struct, TEXT("PinType"), &FUserPinInfo::PinType);
	AddNativeProperty(Struct, TEXT("DesiredPinDirection"), &FUserPinInfo::DesiredPinDirection);
	AddNativeProperty(Struct, TEXT("PinDefaultValue"), &FUserPinInfo::PinDefaultValue);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_EditablePinBase, UK2Node, {
	AddNativeProperty(Class, TEXT("bIsEditable"), &UK2Node_EditablePinBase::bIsEditable);
})

namespace
{
	/** The node's pins (the base annotation) and a copy of its user pins. */
	class FEditablePinsAnnotation final : public ITransactionObjectAnnotation
	{
	public:
		TSharedPtr<ITransactionObjectAnnotation> NodePins;
		// Held by value and not as the node's shared pointers, since a later edit of a live
		// definition would otherwise change the saved state too.
		TArray<FUserPinInfo> UserPins;

		void AddReferencedObjects(FReferenceCollector& Collector) override
		{
			if (NodePins)
			{
				NodePins->AddReferencedObjects(Collector);
			}
		}
	};
}

UEdGraphPin* UK2Node_EditablePinBase::CreateUserDefinedPin(const FName InPinName, const FEdGraphPinType& InPinType, EEdGraphPinDirection InDesiredDirection,
	bool bUseUniqueName)
{
	FName PinName = InPinName;
	if (bUseUniqueName)
	{
		// Both live pins and definitions are searched, as either can exist without the other. The
		// suffix is added to the requested name, not to the last attempt: with "Arg" and "Arg1"
		// taken, the result is "Arg2".
		for (int32 Suffix = 1; FindPin(PinName) || UserDefinedPinExists(PinName); ++Suffix)
		{
			PinName = FName(*FString::Printf(TEXT("%s%d"), *InPinName.ToString(), Suffix));
		}
	}
	// Called before the definition is added, so that undo records the state without it.
	Modify();
	TSharedPtr<FUserPinInfo> Info = MakeShared<FUserPinInfo>();
	Info->PinName = PinName;
	Info->PinType = InPinType;
	Info->DesiredPinDirection = InDesiredDirection;
	UserDefinedPins.Add(Info);
	return CreatePinFromUserDefinition(Info);
}

void UK2Node_EditablePinBase::RemoveUserDefinedPinByName(const FName PinName)
{
	Modify();
	if (UEdGraphPin* Pin = FindPin(PinName))
	{
		RemovePin(Pin);
	}
	// The definition must go along with the pin; if it stayed, the next CreateUserDefinedPins
	// would bring the pin back.
	UserDefinedPins.RemoveAll([PinName](const TSharedPtr<FUserPinInfo>& Info) { return Info->PinName == PinName; });
}

bool UK2Node_EditablePinBase::UserDefinedPinExists(const FName PinName) const
{
	return UserDefinedPins.ContainsByPredicate([PinName](const TSharedPtr<FUserPinInfo>& Info) { return Info->PinName == PinName; });
}

void UK2Node_EditablePinBase::CreateUserDefinedPins()
{
	for (const TSharedPtr<FUserPinInfo>& Info : UserDefinedPins)
	{
		// A pin the node made already (from the function it implements) stands for the user pin of its name.
		if (FindPin(Info->PinName))
		{
			continue;
		}
		CreatePinFromUserDefinition(Info);
	}
}

UEdGraphPin* UK2Node_EditablePinBase::CreatePinFromUserDefinition(const TSharedPtr<FUserPinInfo> NewPinInfo)
{
	// EGPD_MAX in a definition means that no direction was asked for, and the node's own
	// GetUserPinDirection decides.
	const EEdGraphPinDirection Direction = NewPinInfo->DesiredPinDirection == EGPD_MAX ? GetUserPinDirection() : NewPinInfo->DesiredPinDirection.GetValue();
	UEdGraphPin* Pin = CreatePin(Direction, NewPinInfo->PinType, NewPinInfo->PinName);
	// The default comes from the definition, so a pin made again gets the value stored there.
	GetDefault<UEdGraphSchema_K2>()->SetPinAutogeneratedDefaultValue(Pin, NewPinInfo->PinDefaultValue);
	return Pin;
}

TSharedPtr<ITransactionObjectAnnotation> UK2Node_EditablePinBase::FactoryTransactionAnnotation(const ETransactionAnnotationCreationMode InCreationMode) const
{
	TSharedPtr<FEditablePinsAnnotation> Annotation = MakeShared<FEditablePinsAnnotation>();
	// The base annotation is kept whole beside the user pins, so PostEditUndo can hand the base
	// class exactly what it produced.
	Annotation->NodePins = UK2Node::FactoryTransactionAnnotation(InCreationMode);
	for (const TSharedPtr<FUserPinInfo>& Info : UserDefinedPins)
	{
		Annotation->UserPins.Add(*Info);
	}
	return Annotation;
}

void UK2Node_EditablePinBase::PostEditUndo(TSharedPtr<ITransactionObjectAnnotation> TransactionAnnotation)
{
	// The cast relies on the annotation coming from FactoryTransactionAnnotation above. An
	// override that returns another type must also override this method.
	const FEditablePinsAnnotation* Saved = static_cast<const FEditablePinsAnnotation*>(TransactionAnnotation.Get());
	if (!Saved)
	{
		UK2Node::PostEditUndo(TransactionAnnotation);
		return;
	}
	// The definitions are restored before the base class restores the node's pins, so whatever
	// runs from there already sees the matching list.
	UserDefinedPins.Reset();
	for (const FUserPinInfo& Info : Saved->UserPins)
	{
		// Each definition is copied into a new object, which leaves the annotation unchanged by
		// later edits of the node.
		UserDefinedPins.Add(MakeShared<FUserPinInfo>(Info));
	}
	UK2Node::PostEditUndo(Saved->NodePins);
}

void UK2Node_EditablePinBase::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// An undo record keeps the user pins in the node's annotation.
	if (Ar.IsTransacting())
	{
		return;
	}
	for (const TSharedPtr<FUserPinInfo>& Info : UserDefinedPins)
	{
		// The definitions are not registered with the class, so the objects their pin types refer
		// to are passed to the archive by hand. An archive that gathers or replaces references
		// would otherwise miss them.
		Ar << Info->PinType.PinSubCategoryObject;
		Ar << Info->PinType.PinValueType.TerminalSubCategoryObject;
	}
}

void UK2Node_EditablePinBase::ExportCustomProperties(FOutputDevice& Out, uint32 Indent)
{
	UK2Node::ExportCustomProperties(Out, Indent);
	const FUserPinInfo Defaults;
	for (const TSharedPtr<FUserPinInfo>& Info : UserDefinedPins)
	{
		FString Text;
		// Fields equal to those of a default FUserPinInfo are left out of the text, and the import
		// starts from such a default, so they come back unchanged.
		FUserPinInfo::StaticStruct()->ExportText(Text, Info.Get(), &Defaults, this, PPF_Delimited, nullptr);
		// The import splits its text into lines and matches this prefix exactly, with case and
		// trailing space, so the two must be changed together.
		Out.Logf(TEXT("%sCustomProperties UserDefinedPin %s\n"), *FString::ChrN(static_cast<int32>(Indent), ' '), *Text);
	}
}

void UK2Node_EditablePinBase::ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn)
{
	UK2Node::ImportCustomProperties(SourceText, Warn);
	TArray<FString> Lines;
	FString(SourceText).ParseIntoArrayLines(Lines);
	for (const FString& Line : Lines)
	{
		FString Record = Line.TrimStartAndEnd();
		// This both tests for the prefix and strips it. The indent was trimmed just before, and
		// lines of other kinds, such as those the base class has read, are passed over.
		if (!Record.RemoveFromStart(TEXT("CustomProperties UserDefinedPin "), ESearchCase::CaseSensitive))
		{
			continue;
		}
		TSharedPtr<FUserPinInfo> Info = MakeShared<FUserPinInfo>();
		// The definition is added only if its text parses; a bad record is dropped and the
		// remaining lines are still read. No graph pin is made here.
		if (FUserPinInfo::StaticStruct()->ImportText(*Record, Info.Get(), this, PPF_Delimited, Warn, TEXT("UserDefinedPin")))
		{
			UserDefinedPins.Add(Info);
		}
	}
}
