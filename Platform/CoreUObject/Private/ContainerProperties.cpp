/*
 * Implements properties whose values hold other values: structures, arrays, sets and maps. Each
 * type answers the same questions (equality, type match, copy, reference visiting and remapping,
 * text export and import) by walking its contents and handing each piece to an inner property, or
 * to the UScriptStruct for whole-structure comparison and text. Arrays reach their memory through
 * FScriptArrayHelper; sets and maps go through an FScriptContainerOps, which defaults to
 * FDataContainerOps. Inner properties are attached after construction with AddCppProperty and must
 * be there before values are used. Container imports build a scratch value first, so failed text
 * leaves the destination unchanged.
 */
#include "CoreUObjectPrivate.h"
#include "UObject/UnrealType.h"
#include <cstdlib>

using namespace UE::CoreUObject::Private;

namespace
{
	// Rounds Value up to a multiple of Alignment, which must be above zero. With Alignment 4, a
	// Value of 5 gives (5 + 3) / 4 * 4 = 8, while 8 gives 11 / 4 * 4 = 8 and stays put.
	constexpr int32 ContainerAlignUp(int32 Value, int32 Alignment)
	{
		return (Value + Alignment - 1) / Alignment * Alignment;
	}

	/**
	 * Memory of a set or map that data defined (a Blueprint variable, a catalogue property): entries of
	 * key then value packed in an FScriptArray layout, in insertion order, keys compared with Identical.
	 */
	class FDataContainerOps final : public FScriptContainerOps
	{
	public:
		using FPropertiesFn = void (*)(const FProperty* Owner, const FProperty*& OutKey, const FProperty*& OutValue);

		// Keeps a callback instead of the key and value properties themselves, because the owning
		// property creates this object in its constructor, before AddCppProperty has supplied
		// them.
		FDataContainerOps(const FProperty* InOwner, FPropertiesFn InGetProperties) : Owner(InOwner), GetProperties(InGetProperties) {}

		// Size must not depend on the layout: the owner's constructor calls it while there is no
		// key property yet.
		int32 Size() const override { return sizeof(FScriptArray); }
		int32 Alignment() const override { return alignof(FScriptArray); }
		void Construct(void* Dest) const override { ::new (Dest) FScriptArray(); }
		void Destruct(void* Dest) const override { Empty(Dest); }
		int32 Num(const void* Container) const override { return static_cast<const FScriptArray*>(Container)->ArrayNum; }

		// Destroys keys and values, frees the buffer and resets the header, so the container can
		// be filled again afterwards. GetLayout runs even for an empty container, so the key
		// property must still exist whenever a container is emptied or destroyed.
		void Empty(void* Container) const override
		{
			FScriptArray* Array = static_cast<FScriptArray*>(Container);
			const FLayout Layout = GetLayout();
			for (int32 Index = 0; Index < Array->ArrayNum; ++Index)
			{
				uint8* Entry = EntryAt(*Array, Layout, Index);
				Layout.Key->DestroyValue(Entry);
				if (Layout.Value)
				{
					Layout.Value->DestroyValue(Entry + Layout.ValueOffset);
				}
			}
			FMemory::Free(Array->Data);
			*Array = FScriptArray();
		}

		// Visits entries in insertion order; a set passes null as the value. The pointers lead
		// straight into the buffer, so they stop being valid once an Add grows the container or
		// Empty frees it.
		void ForEach(const void* Container, const TFunctionRef<void(const void*, const void*)>& Visit) const override
		{
			const FScriptArray* Array = static_cast<const FScriptArray*>(Container);
			const FLayout Layout = GetLayout();
			for (int32 Index = 0; Index < Array->ArrayNum; ++Index)
			{
				const uint8* Entry = EntryAt(*Array, Layout, Index);
				Visit(Entry, Layout.Value ? Entry + Layout.ValueOffset : nullptr);
			}
		}

		// Adds an entry or, for a key already present, overwrites the value in place and keeps the
		// stored key and its position. A set leaves an existing element alone. The lookup is
		// linear, so filling a container of n distinct keys costs on the order of n * n
		// comparisons.
		void Add(void* Container, const void* Key, const void* Value) const override
		{
			FScriptArray* Array = static_cast<FScriptArray*>(Container);
			const FLayout Layout = GetLayout();
			if (const void* Existing = Find(Container, Key))
			{
				if (Layout.Value)
				{
					// Find hands back the value's address for a map, so this writes directly into
					// the entry. Casting const away is sound here because Container came in as
					// writable.
					Layout.Value->CopyValueInternal(const_cast<void*>(Existing), Value);
				}
				return;
			}
			if (Array->ArrayNum == Array->ArrayMax)
			{
				// Growing replaces the buffer, so the new entry's address is taken only after
				// this.
				Grow(*Array, Layout);
			}
			uint8* Entry = EntryAt(*Array, Layout, Array->ArrayNum++);
			// The slot is raw memory: it has to be initialised before the copy, since
			// CopyValueInternal assigns to a live value.
			Layout.Key->InitializeValue(Entry);
			Layout.Key->CopyValueInternal(Entry, Key);
			if (Layout.Value)
			{
				Layout.Value->InitializeValue(Entry + Layout.ValueOffset);
				Layout.Value->CopyValueInternal(Entry + Layout.ValueOffset, Value);
			}
		}

		// Returns the value's address for a map and the element's own address for a set, or null
		// when the key is absent. Callers can therefore use a non-null result as a membership test
		// in both cases.
		const void* Find(const void* Container, const void* Key) const override
		{
			const FScriptArray* Array = static_cast<const FScriptArray*>(Container);
			const FLayout Layout = GetLayout();
			for (int32 Index = 0; Index < Array->ArrayNum; ++Index)
			{
				const uint8* Entry = EntryAt(*Array, Layout, Index);
				if (Layout.Key->Identical(Entry, Key))
				{
					return Layout.Value ? Entry + Layout.ValueOffset : Entry;
				}
			}
			return nullptr;
		}

	private:
		struct FLayout
		{
			const FProperty* Key = nullptr;
			const FProperty* Value = nullptr;
			int32 ValueOffset = 0;
			int32 EntrySize = 0;
		};

		// Works out where key and value sit in an entry, from the properties as they are now;
		// entries already stored rely on those sizes not changing. Example: a key of size 8,
		// alignment 8 and a value of size 4, alignment 4 give ValueOffset 8 and an unpadded size
		// of 12, rounded up to EntrySize 16.
		FLayout GetLayout() const
		{
			FLayout Layout;
			GetProperties(Owner, Layout.Key, Layout.Value);
			int32 Alignment = Layout.Key->GetMinAlignment();
			Layout.EntrySize = Layout.Key->ElementSize;
			if (Layout.Value)
			{
				Layout.ValueOffset = ContainerAlignUp(Layout.Key->ElementSize, Layout.Value->GetMinAlignment());
				Layout.EntrySize = Layout.ValueOffset + Layout.Value->ElementSize;
				Alignment = FMath::Max(Alignment, Layout.Value->GetMinAlignment());
			}
			// The tail padding uses the stricter of the two alignments, so that the key and value
			// of the next entry in the buffer are aligned as well.
			Layout.EntrySize = ContainerAlignUp(Layout.EntrySize, Alignment);
			return Layout;
		}

		static uint8* EntryAt(const FScriptArray& Array, const FLayout& Layout, int32 Index)
		{
			return static_cast<uint8*>(Array.Data) + Index * Layout.EntrySize;
		}

		/** Moves the entries to a larger buffer through the properties (values are not assumed to be movable bytes). */
		static void Grow(FScriptArray& Array, const FLayout& Layout)
		{
			// Grows by half plus 4, so capacity runs 0, 4, 10, 19. The constant makes the first
			// growth from zero work.
			const int32 NewMax = Array.ArrayMax + Array.ArrayMax / 2 + 4;
			uint8* NewData = static_cast<uint8*>(FMemory::Malloc(static_cast<SIZE_T>(NewMax) * Layout.EntrySize));
			check(NewData);
			for (int32 Index = 0; Index < Array.ArrayNum; ++Index)
			{
				uint8* From = EntryAt(Array, Layout, Index);
				uint8* To = NewData + Index * Layout.EntrySize;
				Layout.Key->InitializeValue(To);
				Layout.Key->CopyValueInternal(To, From);
				// Each old key and value is destroyed right after its copy, so the old buffer
				// holds no live values when it is freed below. ArrayNum stays as it was.
				Layout.Key->DestroyValue(From);
				if (Layout.Value)
				{
					Layout.Value->InitializeValue(To + Layout.ValueOffset);
					Layout.Value->CopyValueInternal(To + Layout.ValueOffset, From + Layout.ValueOffset);
					Layout.Value->DestroyValue(From + Layout.ValueOffset);
				}
			}
			FMemory::Free(Array.Data);
			Array.Data = NewData;
			Array.ArrayMax = NewMax;
		}

		const FProperty* Owner;
		FPropertiesFn GetProperties;
	};

	/** Reads "(" item ("," item)* ")" where ReadItem reads one item and returns the text after it, or null. */
	template <typename ReadItemType>
	const TCHAR* ImportDelimitedList(const TCHAR* Buffer, const FString& PropertyName, FOutputDevice* ErrorText, ReadItemType&& ReadItem)
	{
		// Lives until this call returns, so lists read inside ReadItem are entered while the
		// guards of the enclosing lists still exist.
		FImportDepthGuard Depth;
		if (Depth.IsTooDeep())
		{
			ErrorText->Logf(TEXT("%s: Text nests deeper than %d levels"), *PropertyName, FImportDepthGuard::MaxDepth);
			return nullptr;
		}
		const TCHAR* const Start = Buffer;
		if (*Buffer != '(')
		{
			ErrorText->Logf(TEXT("%s: Missing opening parenthesis: %s"), *PropertyName, Start);
			return nullptr;
		}
		// "()" is accepted as an empty list without calling ReadItem.
		Buffer = SkipWhitespace(Buffer + 1);
		if (*Buffer == ')')
		{
			return Buffer + 1;
		}
		for (;;)
		{
			Buffer = ReadItem(SkipWhitespace(Buffer));
			if (!Buffer)
			{
				// Nothing is logged here: ReadItem is expected to have reported its own failure.
				return nullptr;
			}
			Buffer = SkipWhitespace(Buffer);
			if (*Buffer == ')')
			{
				return Buffer + 1;
			}
			if (*Buffer != ',')
			{
				ErrorText->Logf(TEXT("%s: Missing closing parenthesis: %s"), *PropertyName, Start);
				return nullptr;
			}
			Buffer = SkipWhitespace(Buffer + 1);
			// The engine writes lists that may end with a comma before ")".
			if (*Buffer == ')')
			{
				return Buffer + 1;
			}
		}
	}

	/** A scratch value of a property, constructed and destroyed through it. */
	class FScratchValue
	{
	public:
		// Size and alignment are raised to at least 1 before allocating, so a property that
		// reports zero still gets a valid request.
		explicit FScratchValue(const FProperty* InProperty)
			: Property(InProperty), Alignment{static_cast<size_t>(FMath::Max(InProperty->GetMinAlignment(), 1))},
			  Memory(::operator new(static_cast<size_t>(FMath::Max(InProperty->ElementSize, 1)), Alignment))
		{
			Property->InitializeValue(Memory);
		}
		// The value is destroyed before its memory goes, and the memory is released with the same
		// alignment it was allocated with, as aligned operator delete requires.
		~FScratchValue()
		{
			Property->DestroyValue(Memory);
			::operator delete(Memory, Alignment);
		}
		// Copying is forbidden because two owners of Memory would destroy and free it twice.
		FScratchValue(const FScratchValue&) = delete;
		FScratchValue& operator=(const FScratchValue&) = delete;
		void* Get() const { return Memory; }

	private:
		const FProperty* Property;
		// Must stay declared before Memory: members are initialised in declaration order and the
		// allocation reads this one.
		std::align_val_t Alignment;
		void* Memory;
	};
}

// --- Structures -------------------------------------------------------------------------------------------

FStructProperty::FStructProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InStruct->GetPropertiesSize()), Struct(InStruct)
{
}

// A null B stands for the defaults, so A is compared with a freshly initialised value of the
// structure.
bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	if (!B)
	{
		FScratchValue Default(this);
		return Struct->CompareScriptStruct(A, Default.Get(), PortFlags);
	}
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

bool FStructProperty::SameType(const FProperty* Other) const
{
	// The base test goes first so that the cast is reached only when it has passed. Structures
	// must then be the very same UScriptStruct; equal members are not enough.
	return FProperty::SameType(Other) && static_cast<const FStructProperty*>(Other)->Struct == Struct;
}

// Takes the answer from the cached layout when there is one and otherwise asks the members in
// turn, which recurses through nested structures and containers.
bool FStructProperty::ContainsObjectReference() const
{
	if (const FExportTextCache::FTypeLayout* Layout = FExportTextCache::FindLayout(Struct))
	{
		return Layout->bHoldsReferences;
	}
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		if (It->ContainsObjectReference())
		{
			return true;
		}
	}
	return false;
}

void FStructProperty::VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit, EPropertyObjectReferenceType Types) const
{
	auto VisitMember = [Data, &Visit, Types](const FProperty* Member)
	{
		// A member can be a fixed-size array, so each of its ArrayDim elements is visited at its
		// own address.
		for (int32 Index = 0; Index < Member->ArrayDim; ++Index)
		{
			Member->VisitObjectReferences(Member->ContainerPtrToValuePtr<void>(Data, Index), Visit, Types);
		}
	};
	// A save harvests a value of the structure per node or pin: only the members that can hold a reference are visited.
	if (const FExportTextCache::FTypeLayout* Layout = FExportTextCache::FindLayout(Struct))
	{
		for (const FExportTextCache::FSavedProperty& Saved : Layout->Properties)
		{
			if (Saved.bHoldsReferences)
			{
				VisitMember(Saved.Property);
			}
		}
		return;
	}
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		VisitMember(*It);
	}
}

// Rewrites members in place. Unlike the visit above, it consults no cached layout and goes through
// all members, leaving it to each property to do nothing when it holds no references.
void FStructProperty::RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const
{
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		for (int32 Index = 0; Index < It->ArrayDim; ++Index)
		{
			It->RemapObjectReferences(It->ContainerPtrToValuePtr<void>(Data, Index), Remap);
		}
	}
}

void FStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	Struct->ExportText(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FStructProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	return Struct->ImportText(Buffer, Data, OwnerObject, PortFlags, ErrorText, GetName());
}

// --- Arrays -----------------------------------------------------------------------------------------------

FArrayProperty::FArrayProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, sizeof(FScriptArray))
{
}

// The array property owns Inner from the moment AddCppProperty receives it.
FArrayProperty::~FArrayProperty()
{
	delete Inner;
}

// Takes ownership of the element property; a second call fails the check.
void FArrayProperty::AddCppProperty(FProperty* Property)
{
	check(!Inner);
	Inner = Property;
}

// Equal means the same length and equal elements at the same index. A null B counts as an empty
// array.
bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper ArrayA(this, A);
	const int32 NumB = B ? FScriptArrayHelper(this, B).Num() : 0;
	if (ArrayA.Num() != NumB)
	{
		return false;
	}
	// B may still be null here, but then NumB is 0 and the loop below never reads through this
	// helper.
	FScriptArrayHelper ArrayB(this, B);
	for (int32 Index = 0; Index < NumB; ++Index)
	{
		if (!Inner->Identical(ArrayA.GetRawPtr(Index), ArrayB.GetRawPtr(Index), PortFlags))
		{
			return false;
		}
	}
	return true;
}

// Returns the bare template name and puts the arguments in ExtendedTypeText. For an array of
// arrays of int32 the inner call yields "TArray" and "<int32>", so the result is "TArray" with
// "<TArray<int32>>".
FString FArrayProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (ExtendedTypeText)
	{
		FString InnerExtended;
		const FString InnerType = Inner->GetCPPType(&InnerExtended, CPPExportFlags);
		*ExtendedTypeText = TEXT("<") + InnerType + InnerExtended + TEXT(">");
	}
	return TEXT("TArray");
}

bool FArrayProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && Inner->SameType(static_cast<const FArrayProperty*>(Other)->Inner);
}

void FArrayProperty::VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit, EPropertyObjectReferenceType Types) const
{
	// Asking the element type once avoids walking large arrays of plain data.
	if (!Inner->ContainsObjectReference())
	{
		return;
	}
	FScriptArrayHelper Helper(this, Data);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Inner->VisitObjectReferences(Helper.GetRawPtr(Index), Visit, Types);
	}
}

// Elements can be changed in place because their position does not depend on their value; sets and
// maps have to rebuild instead.
void FArrayProperty::RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const
{
	if (!Inner->ContainsObjectReference())
	{
		return;
	}
	FScriptArrayHelper Helper(this, Data);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Inner->RemapObjectReferences(Helper.GetRawPtr(Index), Remap);
	}
}

void FArrayProperty::DestroyValueInternal(void* Dest) const
{
	FScriptArrayHelper(this, Dest).EmptyValues();
}

// Resizes Dest first, so that each destination slot is a live value before it is assigned.
// Elements Dest already had are reused, surplus ones destroyed.
void FArrayProperty::CopyValueInternal(void* Dest, const void* Src) const
{
	FScriptArrayHelper SrcHelper(this, Src);
	FScriptArrayHelper DestHelper(this, Dest);
	DestHelper.Resize(SrcHelper.Num());
	for (int32 Index = 0; Index < SrcHelper.Num(); ++Index)
	{
		Inner->CopyValueInternal(DestHelper.GetRawPtr(Index), SrcHelper.GetRawPtr(Index));
	}
}

void FArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	// As the engine's: a structure element is written as its difference from the structure's defaults (a new element
	// read back starts from them), the other elements whole.
	void* StructDefaults = nullptr;
	// One default value serves all elements. It stays null for other element types, which makes
	// them export without a default to compare with.
	if (CastField<FStructProperty>(Inner))
	{
		StructDefaults = FMemory::Malloc(Inner->GetElementSize());
		Inner->InitializeValue(StructDefaults);
	}
	// An empty array is written as nothing at all, not "()", as the engine writes it.
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		// The opening parenthesis is written with the first element, so an empty array produces
		// neither it nor the closing one.
		ValueStr += Index > 0 ? TEXT(",") : TEXT("(");
		Inner->ExportTextItem(ValueStr, Helper.GetRawPtr(Index), StructDefaults, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += Helper.Num() > 0 ? TEXT(")") : TEXT("");
	if (StructDefaults)
	{
		Inner->DestroyValue(StructDefaults);
		FMemory::Free(StructDefaults);
	}
}

const TCHAR* FArrayProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	// An empty array is exported as nothing at all ("Name=" in node text): nothing read is an empty array.
	if (*Buffer == '\0' || *Buffer == ')' || *Buffer == ',')
	{
		FScriptArrayHelper(this, Data).EmptyValues();
		return Buffer;
	}
	// Build the new array aside and swap it in only when the whole text was read.
	FScriptArray Imported;
	FScriptArrayHelper Helper(this, &Imported);
	const TCHAR* End = ImportDelimitedList(Buffer, GetName(), ErrorText, [&](const TCHAR* ItemText) -> const TCHAR* {
		// The slot is fetched after the add because growing moves the buffer. The new element
		// starts from its initialised state, so structure members that the export left out as
		// unchanged keep their defaults.
		const int32 Index = Helper.AddValue();
		return Inner->ImportTextItem(ItemText, Helper.GetRawPtr(Index), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
	});
	if (End)
	{
		CopyValueInternal(Data, &Imported);
	}
	// Data received copies, so the scratch array still owns its elements and is emptied whether
	// the import succeeded or not.
	Helper.EmptyValues();
	return End;
}

// Appends Count initialised elements and returns the index of the first. Capacity is computed from
// the required total: one element in an empty array asks for 1 + 0 + 4 = 5 slots, and needing a
// sixth asks for 6 + 3 + 4 = 13.
int32 FScriptArrayHelper::AddValues(int32 Count)
{
	check(Count >= 0);
	const int32 First = Array->ArrayNum;
	if (First + Count > Array->ArrayMax)
	{
		const int32 Required = First + Count;
		Reallocate(Required + Required / 2 + 4);
	}
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Inner->InitializeValue(SlotPtr(First + Index));
	}
	// Raised after initialisation, so ArrayNum covers only constructed elements; Reallocate relies
	// on that when it copies and destroys them.
	Array->ArrayNum += Count;
	return First;
}

// Closes the gap by copying later elements down, then destroys the leftover tail. Removing 2 at
// index 1 from [a, b, c, d, e] copies d and e to slots 1 and 2, destroys slots 3 and 4 and leaves
// [a, d, e]. Capacity is kept.
void FScriptArrayHelper::RemoveValues(int32 Index, int32 Count)
{
	check(Index >= 0 && Count >= 0 && Index + Count <= Array->ArrayNum);
	for (int32 Dest = Index; Dest + Count < Array->ArrayNum; ++Dest)
	{
		Inner->CopyValueInternal(GetRawPtr(Dest), GetRawPtr(Dest + Count));
	}
	for (int32 Last = Array->ArrayNum - Count; Last < Array->ArrayNum; ++Last)
	{
		Inner->DestroyValue(GetRawPtr(Last));
	}
	Array->ArrayNum -= Count;
}

// Also gives the buffer back and resets the header, unlike RemoveValues, so the array can be used
// again from scratch.
void FScriptArrayHelper::EmptyValues()
{
	for (int32 Index = 0; Index < Array->ArrayNum; ++Index)
	{
		Inner->DestroyValue(GetRawPtr(Index));
	}
	FMemory::Free(Array->Data);
	*Array = FScriptArray();
}

void FScriptArrayHelper::Resize(int32 NewNum)
{
	if (NewNum > Array->ArrayNum)
	{
		AddValues(NewNum - Array->ArrayNum);
	}
	else if (NewNum < Array->ArrayNum)
	{
		RemoveValues(NewNum, Array->ArrayNum - NewNum);
	}
}

// NewMax must be at least ArrayNum. Slots beyond ArrayNum are left as raw memory for AddValues to
// initialise.
void FScriptArrayHelper::Reallocate(int32 NewMax)
{
	// Elements move through the property: a value may point into itself (strings with inline storage).
	uint8* NewData = static_cast<uint8*>(FMemory::Malloc(static_cast<SIZE_T>(NewMax) * ElementSize));
	check(NewData);
	for (int32 Index = 0; Index < Array->ArrayNum; ++Index)
	{
		uint8* To = NewData + static_cast<SIZE_T>(Index) * ElementSize;
		Inner->InitializeValue(To);
		Inner->CopyValueInternal(To, GetRawPtr(Index));
		Inner->DestroyValue(GetRawPtr(Index));
	}
	FMemory::Free(Array->Data);
	Array->Data = NewData;
	Array->ArrayMax = NewMax;
}

// --- Sets -------------------------------------------------------------------------------------------------

FSetProperty::FSetProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	FScriptContainerOps* InOps)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, 0), Ops(InOps)
{
	// Without supplied operations the set uses the packed layout. The lambda reads ElementProp at
	// each call, as it is still unset at this point.
	if (!Ops)
	{
		Ops = new FDataContainerOps(this, [](const FProperty* Owner, const FProperty*& OutKey, const FProperty*& OutValue) {
			OutKey = static_cast<const FSetProperty*>(Owner)->ElementProp;
			OutValue = nullptr;
		});
	}
	// Set here because the base constructor ran, with size 0, before the operations were chosen.
	ElementSize = Ops->Size();
}

// Ops is deleted even when the caller passed it in, so the property takes ownership of InOps.
FSetProperty::~FSetProperty()
{
	delete ElementProp;
	delete Ops;
}

void FSetProperty::AddCppProperty(FProperty* Property)
{
	check(!ElementProp);
	ElementProp = Property;
}

// Order does not matter: with equal counts and no duplicates, finding each element of A in B
// proves equality, so {1, 2} equals {2, 1}. A null B counts as empty, and then Find is never
// reached, since A must be empty too.
bool FSetProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const int32 NumB = B ? Ops->Num(B) : 0;
	if (Ops->Num(A) != NumB)
	{
		return false;
	}
	bool bIdentical = true;
	Ops->ForEach(A, [&](const void* Element, const void*) { bIdentical = bIdentical && Ops->Find(B, Element) != nullptr; });
	return bIdentical;
}

FString FSetProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (ExtendedTypeText)
	{
		FString ElementExtended;
		const FString ElementType = ElementProp->GetCPPType(&ElementExtended, CPPExportFlags);
		*ExtendedTypeText = TEXT("<") + ElementType + ElementExtended + TEXT(">");
	}
	return TEXT("TSet");
}

bool FSetProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && ElementProp->SameType(static_cast<const FSetProperty*>(Other)->ElementProp);
}

void FSetProperty::VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit, EPropertyObjectReferenceType Types) const
{
	if (ElementProp->ContainsObjectReference())
	{
		Ops->ForEach(Data, [&](const void* Element, const void*) { ElementProp->VisitObjectReferences(Element, Visit, Types); });
	}
}

// The copy is taken before Data is emptied, as it becomes the source. If two elements remap to the
// same object, FDataContainerOps keeps one of them and the set shrinks.
void FSetProperty::RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const
{
	if (!ElementProp->ContainsObjectReference())
	{
		return;
	}
	// Elements are keys: rebuild the set from remapped copies.
	FScratchValue Copy(this);
	CopyValueInternal(Copy.Get(), Data);
	Ops->Empty(Data);
	Ops->ForEach(Copy.Get(), [&](const void* Element, const void*) {
		FScratchValue Remapped(ElementProp);
		ElementProp->CopyValueInternal(Remapped.Get(), Element);
		ElementProp->RemapObjectReferences(Remapped.Get(), Remap);
		Ops->Add(Data, Remapped.Get(), nullptr);
	});
}

void FSetProperty::CopyValueInternal(void* Dest, const void* Src) const
{
	// Needed because emptying Dest would otherwise destroy the source before it is read.
	if (Dest == Src)
	{
		return;
	}
	Ops->Empty(Dest);
	Ops->ForEach(Src, [&](const void* Element, const void*) { Ops->Add(Dest, Element, nullptr); });
}

// An empty set is written as "()", unlike an empty array. Import depends on this, because it
// demands an opening parenthesis.
void FSetProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	ValueStr += TEXT("(");
	bool bFirst = true;
	Ops->ForEach(PropertyValue, [&](const void* Element, const void*) {
		if (!bFirst)
		{
			ValueStr += TEXT(",");
		}
		bFirst = false;
		ElementProp->ExportTextItem(ValueStr, Element, nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	});
	ValueStr += TEXT(")");
}

const TCHAR* FSetProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	FScratchValue Imported(this);
	const TCHAR* End = ImportDelimitedList(Buffer, GetName(), ErrorText, [&](const TCHAR* ItemText) -> const TCHAR* {
		// A fresh element for each item keeps one item's contents from leaking into the next. It
		// is added only once fully read, so its key is final when duplicates are looked up.
		FScratchValue Element(ElementProp);
		const TCHAR* After = ElementProp->ImportTextItem(ItemText, Element.Get(), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
		if (After)
		{
			Ops->Add(Imported.Get(), Element.Get(), nullptr);
		}
		return After;
	});
	if (End)
	{
		CopyValueInternal(Data, Imported.Get());
	}
	return End;
}

// --- Maps -------------------------------------------------------------------------------------------------

FMapProperty::FMapProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	FScriptContainerOps* InOps)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, 0), Ops(InOps)
{
	if (!Ops)
	{
		// As for sets, both inner properties are looked up at each call because they are attached
		// later.
		Ops = new FDataContainerOps(this, [](const FProperty* Owner, const FProperty*& OutKey, const FProperty*& OutValue) {
			OutKey = static_cast<const FMapProperty*>(Owner)->KeyProp;
			OutValue = static_cast<const FMapProperty*>(Owner)->ValueProp;
		});
	}
	ElementSize = Ops->Size();
}

FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
	delete Ops;
}

// The order of calls decides the roles: the first property becomes the key, the second the value,
// and a third fails the check.
void FMapProperty::AddCppProperty(FProperty* Property)
{
	if (!KeyProp)
	{
		KeyProp = Property;
		return;
	}
	check(!ValueProp);
	ValueProp = Property;
}

// Compares independently of order: the counts must match, and each key of A must lead to an equal
// value in B. A null B counts as an empty map.
bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const int32 NumB = B ? Ops->Num(B) : 0;
	if (Ops->Num(A) != NumB)
	{
		return false;
	}
	bool bIdentical = true;
	Ops->ForEach(A, [&](const void* Key, const void* Value) {
		// ForEach cannot be stopped, so after a mismatch the lookup is skipped; OtherValue is then
		// null, which keeps the result false for the remaining entries.
		const void* OtherValue = bIdentical ? Ops->Find(B, Key) : nullptr;
		bIdentical = OtherValue && ValueProp->Identical(Value, OtherValue, PortFlags);
	});
	return bIdentical;
}

FString FMapProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (ExtendedTypeText)
	{
		FString KeyExtended;
		FString ValueExtended;
		const FString KeyType = KeyProp->GetCPPType(&KeyExtended, CPPExportFlags);
		const FString ValueType = ValueProp->GetCPPType(&ValueExtended, CPPExportFlags);
		*ExtendedTypeText = TEXT("<") + KeyType + KeyExtended + TEXT(",") + ValueType + ValueExtended + TEXT(">");
	}
	return TEXT("TMap");
}

bool FMapProperty::SameType(const FProperty* Other) const
{
	const FMapProperty* OtherMap = static_cast<const FMapProperty*>(Other);
	// OtherMap is dereferenced only after the base test has passed.
	return FProperty::SameType(Other) && KeyProp->SameType(OtherMap->KeyProp) && ValueProp->SameType(OtherMap->ValueProp);
}

void FMapProperty::VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit, EPropertyObjectReferenceType Types) const
{
	if (ContainsObjectReference())
	{
		Ops->ForEach(Data, [&](const void* Key, const void* Value) {
			KeyProp->VisitObjectReferences(Key, Visit, Types);
			ValueProp->VisitObjectReferences(Value, Visit, Types);
		});
	}
}

// Rebuilds the map from a copy, since a changed key must be looked up anew. If keys A and B both
// become C, {A: 1, B: 2} ends as {C: 2} with FDataContainerOps: the later value overwrites the
// earlier.
void FMapProperty::RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const
{
	if (!ContainsObjectReference())
	{
		return;
	}
	FScratchValue Copy(this);
	CopyValueInternal(Copy.Get(), Data);
	Ops->Empty(Data);
	Ops->ForEach(Copy.Get(), [&](const void* Key, const void* Value) {
		FScratchValue NewKey(KeyProp);
		FScratchValue NewValue(ValueProp);
		KeyProp->CopyValueInternal(NewKey.Get(), Key);
		ValueProp->CopyValueInternal(NewValue.Get(), Value);
		KeyProp->RemapObjectReferences(NewKey.Get(), Remap);
		ValueProp->RemapObjectReferences(NewValue.Get(), Remap);
		Ops->Add(Data, NewKey.Get(), NewValue.Get());
	});
}

void FMapProperty::CopyValueInternal(void* Dest, const void* Src) const
{
	// As with sets, copying a map onto itself would empty it first.
	if (Dest == Src)
	{
		return;
	}
	Ops->Empty(Dest);
	Ops->ForEach(Src, [&](const void* Key, const void* Value) { Ops->Add(Dest, Key, Value); });
}

// Writes pairs as "((k1, v1),(k2, v2))" and an empty map as "()". The space after the inner comma
// is harmless on import, which skips whitespace before each item.
void FMapProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	ValueStr += TEXT("(");
	bool bFirst = true;
	Ops->ForEach(PropertyValue, [&](const void* Key, const void* Value) {
		ValueStr += bFirst ? TEXT("(") : TEXT(",(");
		bFirst = false;
		KeyProp->ExportTextItem(ValueStr, Key, nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(", ");
		ValueProp->ExportTextItem(ValueStr, Value, nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(")");
	});
	ValueStr += TEXT(")");
}

const TCHAR* FMapProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	FScratchValue Imported(this);
	const TCHAR* End = ImportDelimitedList(Buffer, GetName(), ErrorText, [&](const TCHAR* PairText) -> const TCHAR* {
		FScratchValue Key(KeyProp);
		FScratchValue Value(ValueProp);
		int32 Step = 0;
		// Each pair is itself a delimited list, so a map entry takes a second level of nesting and
		// its own depth guard.
		const TCHAR* After = ImportDelimitedList(PairText, GetName(), ErrorText, [&](const TCHAR* ItemText) -> const TCHAR* {
			// Step counts the items read so far: 0 selects the key, 1 the value, and a third item
			// is refused here before it is parsed.
			if (Step > 1)
			{
				ErrorText->Logf(TEXT("%s: A map entry has more than a key and a value: %s"), *GetName(), PairText);
				return nullptr;
			}
			const FProperty* Target = Step == 0 ? KeyProp : ValueProp;
			// Target was chosen before Step++ runs, and the postfix form compares the old value,
			// so property and scratch memory match.
			return Target->ImportTextItem(ItemText, (Step++ == 0 ? Key : Value).Get(), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
		});
		// Catches lists that close too early: "()" ends with Step 0 and "(k)" with Step 1. "(k,
		// v,)" passes, as the trailing comma adds no item.
		if (After && Step != 2)
		{
			ErrorText->Logf(TEXT("%s: A map entry needs a key and a value: %s"), *GetName(), PairText);
			return nullptr;
		}
		if (After)
		{
			// A key repeated in the text is not an error: with FDataContainerOps the last value
			// read for it wins.
			Ops->Add(Imported.Get(), Key.Get(), Value.Get());
		}
		return After;
	});
	if (End)
	{
		CopyValueInternal(Data, Imported.Get());
	}
	return End;
}
