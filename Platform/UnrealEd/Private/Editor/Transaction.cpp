#include "Editor/Transactor.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorTransaction, Log, All);

namespace
{
	/** The flags an undo step puts back: being removed, being an asset, taking part in undo. */
	constexpr EObjectFlags RecordedFlags = RF_MirroredGarbage | RF_Standalone | RF_Public | RF_Transactional;

	/** Grows whenever a type of the class chain is laid out again, so old property copies can tell. */
	int32 LayoutFingerprint(const UClass* Class)
	{
		int32 Sum = 0;
		for (const UStruct* Struct = Class; Struct; Struct = Struct->GetSuperStruct())
		{
			Sum += Struct->GetLayoutGeneration();
		}
		return Sum;
	}

	class FCollectorForwarder final : public FReferenceCollector
	{
	public:
		explicit FCollectorForwarder(FReferenceCollector& InTarget) : Target(InTarget) {}
		void HandleObjectReference(UObject*& Object) override { Target.HandleObjectReference(Object); }

	private:
		FReferenceCollector& Target;
	};
}

/** An object's state as an undo step keeps it: its property values side by side in one block. */
struct FTransaction::FObjectState
{
	struct FValue
	{
		FProperty* Property = nullptr;
		/** Where the value lies in Block. */
		size_t Offset = 0;
	};

	FName Name;
	UObject* Outer = nullptr;
	EObjectFlags Flags = RF_NoFlags;
	const UClass* Class = nullptr;
	int32 Fingerprint = 0;
	TArray<FValue> Values;
	TSharedPtr<ITransactionObjectAnnotation> Annotation;

	FObjectState() = default;
	FObjectState(const FObjectState&) = delete;
	FObjectState& operator=(const FObjectState&) = delete;
	FObjectState(FObjectState&& Other) noexcept { *this = MoveTemp(Other); }
	FObjectState& operator=(FObjectState&& Other) noexcept
	{
		if (this != &Other)
		{
			Release();
			Name = Other.Name;
			Outer = Other.Outer;
			Flags = Other.Flags;
			Class = Other.Class;
			Fingerprint = Other.Fingerprint;
			Values = MoveTemp(Other.Values);
			Annotation = MoveTemp(Other.Annotation);
			Block = Other.Block;
			BlockAlignment = Other.BlockAlignment;
			Other.Values.Reset();
			Other.Block = nullptr;
		}
		return *this;
	}
	~FObjectState() { Release(); }

	void Capture(UObject* Object)
	{
		Release();
		Name = Object->GetFName();
		Outer = Object->GetOuter();
		Flags = Object->GetFlags() & RecordedFlags;
		Class = Object->GetClass();
		Fingerprint = LayoutFingerprint(Class);
		// One allocation holds every value, each at its own alignment: a graph's worth of nodes is marked at once.
		size_t BlockSize = 0;
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_NonTransactional))
			{
				continue;
			}
			const size_t Alignment = static_cast<size_t>(FMath::Max(It->GetMinAlignment(), 1));
			BlockAlignment = FMath::Max(BlockAlignment, Alignment);
			BlockSize = (BlockSize + Alignment - 1) / Alignment * Alignment;
			Values.Add(FValue{*It, BlockSize});
			BlockSize += static_cast<size_t>(FMath::Max(It->GetSize(), 1));
		}
		if (!Values.IsEmpty())
		{
			Block = static_cast<uint8*>(::operator new(BlockSize, std::align_val_t{BlockAlignment}));
			for (const FValue& Value : Values)
			{
				Value.Property->InitializeValue(Block + Value.Offset);
				Value.Property->CopyCompleteValue(Block + Value.Offset, Value.Property->ContainerPtrToValuePtr<void>(Object));
			}
		}
		Annotation = Object->FactoryTransactionAnnotation(ETransactionAnnotationCreationMode::FindOrCreate);
	}

	/** Puts back the properties and flags; the name and outer are put back by the caller. */
	void RestoreValues(UObject* Object) const
	{
		if (Object->GetClass() == Class && LayoutFingerprint(Class) == Fingerprint)
		{
			for (const FValue& Value : Values)
			{
				Value.Property->CopyCompleteValue(Value.Property->ContainerPtrToValuePtr<void>(Object), Block + Value.Offset);
			}
		}
		else
		{
			UE_LOG(LogEditorTransaction, Warning, TEXT("%s changed its layout since it was recorded; its properties are not restored"), *Object->GetPathName());
		}
		Object->ClearFlags(RecordedFlags & ~Flags);
		Object->SetFlags(Flags);
	}

	void AddReferencedObjects(FReferenceCollector& Collector) const
	{
		UObject* OuterRef = Outer;
		Collector.HandleObjectReference(OuterRef);
		for (const FValue& Value : Values)
		{
			if (Value.Property->ContainsObjectReference())
			{
				Value.Property->VisitObjectReferences(Block + Value.Offset, [&Collector](UObject* Referenced) { Collector.HandleObjectReference(Referenced); });
			}
		}
		if (Annotation)
		{
			Annotation->AddReferencedObjects(Collector);
		}
	}

private:
	uint8* Block = nullptr;
	size_t BlockAlignment = 1;

	void Release()
	{
		for (const FValue& Value : Values)
		{
			Value.Property->DestroyValue(Block + Value.Offset);
		}
		Values.Reset();
		if (Block)
		{
			::operator delete(Block, std::align_val_t{BlockAlignment});
			Block = nullptr;
		}
		BlockAlignment = 1;
	}
};

struct FTransaction::FObjectRecord
{
	UObject* Object = nullptr;
	/** The state to put back on the next Apply (before the step for an undo, after it for a redo). */
	FObjectState Saved;
};

FTransaction::FTransaction(const TCHAR* InContext, const FText& InTitle, UObject* InPrimaryObject)
{
	Context.TransactionId = FGuid::NewGuid();
	Context.Context = InContext ? FString(InContext) : FString();
	Context.Title = InTitle;
	Context.PrimaryObject = InPrimaryObject;
}

FTransaction::~FTransaction() = default;

bool FTransaction::SaveObject(UObject* Object)
{
	if (!Object)
	{
		return false;
	}
	if (!ContainsObject(Object))
	{
		TUniquePtr<FObjectRecord> Record = MakeUnique<FObjectRecord>();
		Record->Object = Object;
		Record->Saved.Capture(Object);
		Records.Add(MoveTemp(Record));
		RecordedObjects.Add(Object);
	}
	return true;
}

void FTransaction::ObjectCreated(UObject* Object)
{
	if (!Object || ContainsObject(Object))
	{
		return;
	}
	// Before the step the object did not exist: taking the step back removes it.
	TUniquePtr<FObjectRecord> Record = MakeUnique<FObjectRecord>();
	Record->Object = Object;
	Record->Saved.Capture(Object);
	Record->Saved.Flags |= RF_MirroredGarbage;
	Records.Add(MoveTemp(Record));
	RecordedObjects.Add(Object);
}

void FTransaction::RemoveRecords(int32 Count)
{
	if (Count > 0 && Count <= Records.Num())
	{
		for (int32 Index = Records.Num() - Count; Index < Records.Num(); ++Index)
		{
			RecordedObjects.Remove(Records[Index]->Object);
		}
		Records.RemoveAt(Records.Num() - Count, Count);
	}
}

bool FTransaction::ContainsObject(const UObject* Object) const
{
	return RecordedObjects.Contains(Object);
}

void FTransaction::AddReferencedObjects(FReferenceCollector& Collector)
{
	UObject* Primary = Context.PrimaryObject;
	Collector.HandleObjectReference(Primary);
	for (const TUniquePtr<FObjectRecord>& Record : Records)
	{
		Collector.HandleObjectReference(Record->Object);
		Record->Saved.AddReferencedObjects(Collector);
	}
}

void FTransaction::Apply()
{
	ITransaction* SavedUndo = GUndo;
	GUndo = nullptr;

	TArray<FObjectState> Present;
	Present.Reserve(Records.Num());
	for (const TUniquePtr<FObjectRecord>& Record : Records)
	{
		Present.Add_GetRef(FObjectState()).Capture(Record->Object);
		Record->Object->PreEditUndo();
	}

	// Names move in two passes, so that objects that swapped names in the step do not block each other.
	for (const TUniquePtr<FObjectRecord>& Record : Records)
	{
		UObject* Object = Record->Object;
		if (Object->GetFName() != Record->Saved.Name || Object->GetOuter() != Record->Saved.Outer)
		{
			const FName Parking = MakeUniqueObjectName(Object->GetOuter(), Object->GetClass(), FName(TEXT("UNDO_") + Object->GetName()));
			Object->Rename(*Parking.ToString(), nullptr, REN_NonTransactional | REN_DoNotDirty);
		}
	}
	for (int32 Index = Records.Num() - 1; Index >= 0; --Index)
	{
		FObjectRecord& Record = *Records[Index];
		if (Record.Object->GetFName() != Record.Saved.Name || Record.Object->GetOuter() != Record.Saved.Outer)
		{
			if (!Record.Object->Rename(*Record.Saved.Name.ToString(), Record.Saved.Outer, REN_NonTransactional | REN_DoNotDirty))
			{
				UE_LOG(LogEditorTransaction, Warning, TEXT("Cannot give %s its old name %s back: the name is taken"), *Record.Object->GetPathName(),
					*Record.Saved.Name.ToString());
			}
		}
		Record.Saved.RestoreValues(Record.Object);
	}

	for (int32 Index = 0; Index < Records.Num(); ++Index)
	{
		FObjectRecord& Record = *Records[Index];
		Record.Object->MarkPackageDirty();
		Record.Object->PostEditUndo(Record.Saved.Annotation);
		Record.Saved = MoveTemp(Present[Index]);
	}
	GUndo = SavedUndo;
}
