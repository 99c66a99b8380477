#include "Editor/Transactor.h"
#include "Containers/ArrayView.h"
#include "Serialization/Archive.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"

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
		void HandleObjectReference(UObject*& Object) override { Target.AddReferencedObject(Object); }

	private:
		FReferenceCollector& Target;
	};

	/**
	 * Writes what an object's Serialize adds to its record; the objects it names are listed for the collector as well.
	 * The buffer's elements are its room: it grows by doubling and Num() of the writer is what was written.
	 */
	class FRecordWriter final : public FArchive
	{
	public:
		FRecordWriter(TArray<uint8>& InBytes, TArray<UObject*>& InReferences) : Bytes(InBytes), References(InReferences)
		{
			SetIsSaving(true);
			SetIsTransacting(true);
		}

		void Serialize(void* V, int64 Length) override
		{
			if (Length <= 0)
			{
				return;
			}
			const int64 NewNum = Written + Length;
			if (NewNum > Bytes.Num())
			{
				Bytes.SetNumUninitialized(static_cast<int32>(FMath::Max<int64>(NewNum, FMath::Max<int64>(Bytes.Num() * 2, 256))));
			}
			FMemory::Memcpy(Bytes.GetData() + Written, V, static_cast<SIZE_T>(Length));
			Written = NewNum;
		}

		int64 Tell() override { return Written; }
		size_t Num() const { return static_cast<size_t>(Written); }

		FArchive& operator<<(UObject*& Value) override
		{
			Serialize(&Value, sizeof(Value));
			if (Value)
			{
				References.Add(Value);
			}
			return *this;
		}

		FString GetArchiveName() const override { return TEXT("FTransaction record writer"); }

	private:
		TArray<uint8>& Bytes;
		TArray<UObject*>& References;
		int64 Written = 0;
	};

	/** Reads what FRecordWriter wrote; reading past the end is an error and reads zeros. */
	class FRecordReader final : public FArchive
	{
	public:
		FRecordReader(const uint8* Data, size_t Size) : Cursor(Data), End(Data + Size)
		{
			SetIsLoading(true);
			SetIsTransacting(true);
		}

		void Serialize(void* V, int64 Length) override
		{
			if (Length <= 0)
			{
				return;
			}
			if (static_cast<uint64>(Length) > static_cast<uint64>(End - Cursor))
			{
				SetError();
				FMemory::Memzero(V, static_cast<SIZE_T>(Length));
				Cursor = End;
				return;
			}
			FMemory::Memcpy(V, Cursor, static_cast<SIZE_T>(Length));
			Cursor += Length;
		}

		FArchive& operator<<(UObject*& Value) override
		{
			Serialize(&Value, sizeof(Value));
			return *this;
		}

		bool AtEnd() override { return Cursor == End; }
		FString GetArchiveName() const override { return TEXT("FTransaction record reader"); }

	private:
		const uint8* Cursor;
		const uint8* End;
	};
}

/** A recorded property and where its value lies among its class's values. */
struct FTransaction::FValue
{
	FProperty* Property = nullptr;
	size_t Offset = 0;
};

/**
 * How the records of a step lay out the recorded properties of each class, worked out once per class and layout. A
 * layout lives as long as the step: a record taken with it reads its list of properties to restore and free its values,
 * also after the class was laid out again.
 */
struct FTransaction::FClassLayouts
{
	/** Plain values that lie side by side in the object, copied as one piece of bytes. */
	struct FPlainRun
	{
		size_t ObjectOffset = 0;
		size_t Offset = 0;
		size_t Size = 0;
	};

	struct FLayout
	{
		FLayout() = default;
		FLayout(const FLayout&) = delete;
		FLayout& operator=(const FLayout&) = delete;
		~FLayout()
		{
			for (const FWeakObjectPtr& Held : HeldStructs)
			{
				if (UStruct* Struct = static_cast<UStruct*>(Held.Get(true)))
				{
					Struct->RemoveLayoutHolder();
				}
			}
		}

		/** Holds the properties of the class chain as they stand, which the values below name, until the step goes. */
		void HoldProperties()
		{
			for (const UStruct* Struct = Class; Struct; Struct = Struct->GetSuperStruct())
			{
				const_cast<UStruct*>(Struct)->AddLayoutHolder();
				HeldStructs.Add(Struct);
			}
		}

		const UClass* Class = nullptr;
		TArray<FWeakObjectPtr> HeldStructs;
		int32 Fingerprint = 0;
		/** The plain values (numbers, enums, whole bools, object references), which a byte copy copies exactly. */
		TArray<FPlainRun> PlainRuns;
		/** The other values, copied, made and freed by their property. */
		TArray<FValue> Values;
		/** Every value that can hold an object, plain or not, for the collector. */
		TArray<FValue> ReferenceValues;
		/** The values side by side, each at its own alignment; offsets from the first. */
		size_t ValuesSize = 0;
		size_t Alignment = 1;
	};

	TArray<TUniquePtr<FLayout>> Layouts;
	TMap<const UClass*, const FLayout*> Current;

	/** The layout of the class's values as the class stands now. */
	const FLayout& Get(const UClass* Class)
	{
		const int32 Fingerprint = LayoutFingerprint(Class);
		const FLayout*& Slot = Current.FindOrAdd(Class);
		if (Slot && Slot->Fingerprint == Fingerprint)
		{
			return *Slot;
		}
		FLayout& Layout = *Layouts.Add_GetRef(MakeUnique<FLayout>());
		Layout.Class = Class;
		Layout.Fingerprint = Fingerprint;
		Layout.HoldProperties();
		TArray<FProperty*> Plain;
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_NonTransactional))
			{
				continue;
			}
			if (IsPlain(**It))
			{
				Plain.Add(*It);
				continue;
			}
			const size_t Offset = Place(Layout, static_cast<size_t>(FMath::Max(It->GetMinAlignment(), 1)), 0);
			Layout.Values.Add(FValue{*It, Offset});
			Layout.ValuesSize += static_cast<size_t>(FMath::Max(It->GetSize(), 1));
			if (It->ContainsObjectReference())
			{
				Layout.ReferenceValues.Add(Layout.Values.Last());
			}
		}
		AddPlainRuns(Layout, Plain);
		Slot = &Layout;
		return Layout;
	}

private:
	/** A value the byte copy of its memory copies exactly: not in a script block, and not one bit of a shared byte. */
	static bool IsPlain(const FProperty& Property)
	{
		const FBoolProperty* Bool = CastField<FBoolProperty>(&Property);
		return Property.HasAnyPropertyFlags(CPF_IsPlainOldData) && !Property.IsInScriptBlock() && Property.GetSize() > 0
			&& (!Bool || Bool->IsNativeBool());
	}

	/**
	 * The next offset after the layout's values at which a value of the given alignment lies at the same remainder as
	 * ObjectOffset lies in the object, so that every value of a run copied whole keeps its own alignment.
	 */
	static size_t Place(FLayout& Layout, size_t ValueAlignment, size_t ObjectOffset)
	{
		Layout.Alignment = FMath::Max(Layout.Alignment, ValueAlignment);
		const size_t Remainder = ObjectOffset % ValueAlignment;
		const size_t Start = (Layout.ValuesSize + ValueAlignment - 1 - Remainder) / ValueAlignment * ValueAlignment + Remainder;
		Layout.ValuesSize = Start;
		return Start;
	}

	/** Puts the plain values in runs of neighbours in the object, each run copied with one memcpy. */
	static void AddPlainRuns(FLayout& Layout, TArray<FProperty*>& Plain)
	{
		Plain.Sort([](const FProperty& A, const FProperty& B) { return A.GetOffset_ForInternal() < B.GetOffset_ForInternal(); });
		for (int32 First = 0; First < Plain.Num();)
		{
			const size_t RunStart = static_cast<size_t>(Plain[First]->GetOffset_ForInternal());
			size_t RunEnd = RunStart;
			size_t RunAlignment = 1;
			int32 Last = First;
			for (; Last < Plain.Num() && static_cast<size_t>(Plain[Last]->GetOffset_ForInternal()) <= RunEnd; ++Last)
			{
				RunEnd = FMath::Max(RunEnd, static_cast<size_t>(Plain[Last]->GetOffset_ForInternal() + Plain[Last]->GetSize()));
				RunAlignment = FMath::Max(RunAlignment, static_cast<size_t>(FMath::Max(Plain[Last]->GetMinAlignment(), 1)));
			}
			const size_t Offset = Place(Layout, RunAlignment, RunStart);
			Layout.PlainRuns.Add(FPlainRun{RunStart, Offset, RunEnd - RunStart});
			Layout.ValuesSize += RunEnd - RunStart;
			for (int32 Index = First; Index < Last; ++Index)
			{
				if (Plain[Index]->ContainsObjectReference())
				{
					Layout.ReferenceValues.Add(FValue{Plain[Index], Offset + static_cast<size_t>(Plain[Index]->GetOffset_ForInternal()) - RunStart});
				}
			}
			First = Last;
		}
	}
};

/**
 * An object's state as an undo step keeps it, in one block: its name, outer, flags, class layout and annotation, then
 * the values of its reflected properties side by side (each at its own alignment, as its class's layout places them),
 * what its Serialize writes to a transacting archive (a node's pins), and the objects that writing named.
 */
struct FTransaction::FObjectState
{
	FObjectState() = default;
	FObjectState(const FObjectState&) = delete;
	FObjectState& operator=(const FObjectState&) = delete;
	FObjectState(FObjectState&& Other) noexcept : Header(Other.Header) { Other.Header = nullptr; }
	FObjectState& operator=(FObjectState&& Other) noexcept
	{
		if (this != &Other)
		{
			Release();
			Header = Other.Header;
			Other.Header = nullptr;
		}
		return *this;
	}
	~FObjectState() { Release(); }

	FName GetName() const { return Header->Name; }
	UObject* GetOuter() const { return Header->Outer; }
	const TSharedPtr<ITransactionObjectAnnotation>& GetAnnotation() const { return Header->Annotation; }
	void AddFlags(EObjectFlags Flags) { Header->Flags |= Flags; }

	void Capture(UObject* Object, FClassLayouts& Layouts)
	{
		Release();
		const FClassLayouts::FLayout& Layout = Layouts.Get(Object->GetClass());
		// The serialized part is written into buffers kept between records, then all of the state goes into one
		// allocation: a graph's worth of nodes is marked at once. The buffers are reached through references taken once:
		// each use of a thread-local by name looks its address up again.
		static thread_local TArray<uint8> SerializedBuffer;
		static thread_local TArray<UObject*> ReferencesBuffer;
		TArray<uint8>& Serialized = SerializedBuffer;
		TArray<UObject*>& References = ReferencesBuffer;
		References.Reset();
		FRecordWriter Writer(Serialized, References);
		Object->Serialize(Writer);

		const FBlockLayout Block(Layout, Writer.Num(), References.Num());
		uint8* Data = static_cast<uint8*>(::operator new(Block.Size, std::align_val_t{Block.Alignment}));
		Header = new (Data) FHeader{Object->GetFName(), Object->GetOuter(), &Layout, nullptr, Object->GetFlags() & RecordedFlags,
			static_cast<uint32>(Writer.Num()), References.Num()};
		const uint8* ObjectBytes = reinterpret_cast<const uint8*>(Object);
		for (const FClassLayouts::FPlainRun& Run : Layout.PlainRuns)
		{
			FMemory::Memcpy(Data + Block.ValuesOffset + Run.Offset, ObjectBytes + Run.ObjectOffset, Run.Size);
		}
		for (const FValue& Value : Layout.Values)
		{
			void* Copy = Data + Block.ValuesOffset + Value.Offset;
			Value.Property->InitializeValue(Copy);
			Value.Property->CopyCompleteValue(Copy, Value.Property->ContainerPtrToValuePtr<void>(Object));
		}
		if (Writer.Num() > 0)
		{
			FMemory::Memcpy(Data + Block.SerializedOffset, Serialized.GetData(), Writer.Num());
		}
		if (!References.IsEmpty())
		{
			FMemory::Memcpy(Data + Block.ReferencesOffset, References.GetData(), References.Num() * sizeof(UObject*));
		}
		Header->Annotation = Object->FindOrCreateTransactionAnnotation();
	}

	/** Puts back the properties and flags; the name and outer are put back by the caller. */
	void RestoreValues(UObject* Object) const
	{
		const FClassLayouts::FLayout& Layout = *Header->Layout;
		if (Object->GetClass() == Layout.Class && LayoutFingerprint(Layout.Class) == Layout.Fingerprint)
		{
			const FBlockLayout Block = GetBlockLayout();
			const uint8* Data = reinterpret_cast<const uint8*>(Header);
			uint8* ObjectBytes = reinterpret_cast<uint8*>(Object);
			for (const FClassLayouts::FPlainRun& Run : Layout.PlainRuns)
			{
				FMemory::Memcpy(ObjectBytes + Run.ObjectOffset, Data + Block.ValuesOffset + Run.Offset, Run.Size);
			}
			for (const FValue& Value : Layout.Values)
			{
				Value.Property->CopyCompleteValue(Value.Property->ContainerPtrToValuePtr<void>(Object), Data + Block.ValuesOffset + Value.Offset);
			}
			FRecordReader Reader(Data + Block.SerializedOffset, Header->SerializedSize);
			Object->Serialize(Reader);
			if (Reader.IsError() || !Reader.AtEnd())
			{
				UE_LOG(LogEditorTransaction, Warning, TEXT("%s read back a record of another size than it wrote"), *Object->GetPathName());
			}
		}
		else
		{
			UE_LOG(LogEditorTransaction, Warning, TEXT("%s changed its layout since it was recorded; its properties are not restored"), *Object->GetPathName());
		}
		Object->ClearFlags(RecordedFlags & ~Header->Flags);
		Object->SetFlags(Header->Flags);
	}

	void AddReferencedObjects(FReferenceCollector& Collector) const
	{
		UObject* OuterRef = Header->Outer;
		Collector.AddReferencedObject(OuterRef);
		const FBlockLayout Block = GetBlockLayout();
		uint8* Data = reinterpret_cast<uint8*>(Header);
		for (const FValue& Value : Header->Layout->ReferenceValues)
		{
			Value.Property->VisitObjectReferences(Data + Block.ValuesOffset + Value.Offset,
				[&Collector](UObject* Referenced) { Collector.AddReferencedObject(Referenced); });
		}
		for (UObject* Referenced : TArrayView<UObject*>(reinterpret_cast<UObject**>(Data + Block.ReferencesOffset), Header->NumReferences))
		{
			Collector.AddReferencedObject(Referenced);
		}
		if (Header->Annotation)
		{
			Header->Annotation->AddReferencedObjects(Collector);
		}
	}

private:
	/** What starts the block. */
	struct FHeader
	{
		FName Name;
		UObject* Outer = nullptr;
		const FClassLayouts::FLayout* Layout = nullptr;
		TSharedPtr<ITransactionObjectAnnotation> Annotation;
		EObjectFlags Flags = RF_NoFlags;
		uint32 SerializedSize = 0;
		int32 NumReferences = 0;
	};

	/** Where the parts of a block lie, from the class's layout and the sizes of the serialized part and the references. */
	struct FBlockLayout
	{
		FBlockLayout(const FClassLayouts::FLayout& Layout, size_t SerializedSize, int32 NumReferences)
			: Alignment(FMath::Max(Layout.Alignment, FMath::Max(alignof(FHeader), alignof(UObject*))))
			, ValuesOffset((sizeof(FHeader) + Alignment - 1) / Alignment * Alignment)
			, SerializedOffset(ValuesOffset + Layout.ValuesSize)
			, ReferencesOffset((SerializedOffset + SerializedSize + alignof(UObject*) - 1) / alignof(UObject*) * alignof(UObject*))
			, Size(ReferencesOffset + static_cast<size_t>(NumReferences) * sizeof(UObject*))
		{
		}

		size_t Alignment;
		size_t ValuesOffset;
		size_t SerializedOffset;
		size_t ReferencesOffset;
		size_t Size;
	};

	/** Null until Capture. */
	FHeader* Header = nullptr;

	FBlockLayout GetBlockLayout() const { return FBlockLayout(*Header->Layout, Header->SerializedSize, Header->NumReferences); }

	void Release()
	{
		if (!Header)
		{
			return;
		}
		const FBlockLayout Block = GetBlockLayout();
		uint8* Data = reinterpret_cast<uint8*>(Header);
		for (const FValue& Value : Header->Layout->Values)
		{
			Value.Property->DestroyValue(Data + Block.ValuesOffset + Value.Offset);
		}
		Header->~FHeader();
		::operator delete(Data, std::align_val_t{Block.Alignment});
		Header = nullptr;
	}
};

struct FTransaction::FObjectRecord
{
	UObject* Object = nullptr;
	/** The state to put back on the next Apply (before the step for an undo, after it for a redo). */
	FObjectState Saved;
};

FTransaction::FTransaction(const TCHAR* InContext, const FText& InTitle, UObject* InPrimaryObject)
	: ClassLayouts(MakeUnique<FClassLayouts>())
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
		FObjectRecord Record;
		Record.Object = Object;
		Record.Saved.Capture(Object, *ClassLayouts);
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
	FObjectRecord Record;
	Record.Object = Object;
	Record.Saved.Capture(Object, *ClassLayouts);
	Record.Saved.AddFlags(RF_MirroredGarbage);
	Records.Add(MoveTemp(Record));
	RecordedObjects.Add(Object);
}

void FTransaction::RemoveRecords(int32 Count)
{
	if (Count > 0 && Count <= Records.Num())
	{
		for (int32 Index = Records.Num() - Count; Index < Records.Num(); ++Index)
		{
			RecordedObjects.Remove(Records[Index].Object);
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
	Collector.AddReferencedObject(Primary);
	for (FObjectRecord& Record : Records)
	{
		Collector.AddReferencedObject(Record.Object);
		Record.Saved.AddReferencedObjects(Collector);
	}
}

void FTransaction::Apply()
{
	ITransaction* SavedUndo = GUndo;
	GUndo = nullptr;

	TArray<FObjectState> Present;
	Present.Reserve(Records.Num());
	for (const FObjectRecord& Record : Records)
	{
		Present.Add_GetRef(FObjectState()).Capture(Record.Object, *ClassLayouts);
		Record.Object->PreEditUndo();
	}

	// Names move in two passes, so that objects that swapped names in the step do not block each other.
	for (const FObjectRecord& Record : Records)
	{
		UObject* Object = Record.Object;
		if (Object->GetFName() != Record.Saved.GetName() || Object->GetOuter() != Record.Saved.GetOuter())
		{
			const FName Parking = MakeUniqueObjectName(Object->GetOuter(), Object->GetClass(), FName(TEXT("UNDO_") + Object->GetName()));
			Object->Rename(*Parking.ToString(), nullptr, REN_NonTransactional | REN_DoNotDirty);
		}
	}
	for (int32 Index = Records.Num() - 1; Index >= 0; --Index)
	{
		FObjectRecord& Record = Records[Index];
		if (Record.Object->GetFName() != Record.Saved.GetName() || Record.Object->GetOuter() != Record.Saved.GetOuter())
		{
			if (!Record.Object->Rename(*Record.Saved.GetName().ToString(), Record.Saved.GetOuter(), REN_NonTransactional | REN_DoNotDirty))
			{
				UE_LOG(LogEditorTransaction, Warning, TEXT("Cannot give %s its old name %s back: the name is taken"), *Record.Object->GetPathName(),
					*Record.Saved.GetName().ToString());
			}
		}
		Record.Saved.RestoreValues(Record.Object);
	}

	for (int32 Index = 0; Index < Records.Num(); ++Index)
	{
		FObjectRecord& Record = Records[Index];
		Record.Object->MarkPackageDirty();
		Record.Object->PostEditUndo(Record.Saved.GetAnnotation());
		Record.Saved = MoveTemp(Present[Index]);
	}
	GUndo = SavedUndo;
}
