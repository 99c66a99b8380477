/*
 * Implements the runtime type descriptions: structures, enumerations, functions and classes, with
 * their layout, lookup, comparison and text forms. A structure owns a chain of properties, and
 * Link turns that chain into offsets, a size and an alignment. Creating, copying and importing
 * values rely on those numbers, so Link has to run again after the chain or the parent changes.
 * Text export walks the properties, and import parses the text into a scratch copy first. Classes
 * keep script properties in a block of their own behind the native part. The core structures and
 * enumerations are built once, on first request.
 */
#include "CoreUObjectPrivate.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Interface.h"
#include "UObject/Package.h"
#include "Serialization/Archive.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/DateTime.h"
#include "Misc/PackageName.h"
#include "Misc/ScopeLock.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectIterator.h"

using namespace UE::CoreUObject::Private;

// Of these classes only USparseDelegateFunction registers properties of its own; the others pass
// an empty body.
IMPLEMENT_CORE_INTRINSIC_CLASS(UField, UObject, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UStruct, UField, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UScriptStruct, UStruct, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UClass, UStruct, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UEnum, UField, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UFunction, UStruct, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UDelegateFunction, UFunction, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(USparseDelegateFunction, UDelegateFunction, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("OwningClassName"), &USparseDelegateFunction::OwningClassName);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("DelegateName"), &USparseDelegateFunction::DelegateName);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UInterface, UObject, {})

namespace
{
	// Rounds up by integer division, so the alignment need not be a power of two but must not be
	// zero. With an alignment of 8, 13 becomes 20 / 8 * 8 = 16, while 16 becomes 23 / 8 * 8 and
	// stays 16.
	constexpr int32 AlignUp(int32 Value, int32 Alignment)
	{
		return (Value + Alignment - 1) / Alignment * Alignment;
	}

	// GetMetaData returns a reference, so a missing key needs a string that outlives the call;
	// this static one serves every such caller.
	const FString& EmptyString()
	{
		static const FString Empty;
		return Empty;
	}

	/** Skips one value in struct or container text: up to a ',' or ')' outside quotes and parentheses. */
	const TCHAR* SkipValue(const TCHAR* Buffer)
	{
		// Counts open parentheses, so that separators inside a nested value are passed over. For
		// "(X=1,Y=2),B=3" the comma after 1 is met at depth 1 and skipped, and the scan stops at
		// the comma before B.
		int32 Depth = 0;
		while (*Buffer)
		{
			if (*Buffer == '"')
			{
				FString Ignored;
				// A quoted string is jumped over whole, because it may contain commas and
				// parentheses that are not separators. An unreadable string gives null, which
				// makes the whole import fail.
				Buffer = ReadQuotedString(Buffer, Ignored);
				if (!Buffer)
				{
					return nullptr;
				}
				continue;
			}
			if (*Buffer == '(')
			{
				++Depth;
			}
			else if (*Buffer == ')')
			{
				if (Depth == 0)
				{
					return Buffer;
				}
				--Depth;
			}
			else if (*Buffer == ',' && Depth == 0)
			{
				return Buffer;
			}
			++Buffer;
		}
		// At the end of the text the terminator is returned, not null; the caller then finds
		// neither ',' nor ')' and reports the missing parenthesis itself.
		return Buffer;
	}

	/** Appends ",Name=Value" for each element of a member that differs from Defaults (no comma before the first). */
	void ExportMember(FString& ValueStr, bool& bFirst, const FProperty* Property, const FString& Name, const void* Value, const void* Defaults,
		UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope)
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			// Each element of a fixed array is compared on its own. If only element 1 of a
			// three-element member Items differs, the output is "Items(1)=..." and the other two
			// keep their defaults on import. With null Defaults nothing is skipped.
			if (Defaults && Property->Identical_InContainer(Value, Defaults, Index, PortFlags))
			{
				continue;
			}
			if (!bFirst)
			{
				ValueStr += TEXT(",");
			}
			// The flag is shared by all members of one structure through the reference, so it is
			// cleared only once something has been written; a skipped first member leaves no stray
			// comma.
			bFirst = false;
			ValueStr += Name;
			if (Property->ArrayDim > 1)
			{
				ValueStr += TEXT('(');
				ValueStr.AppendInt(Index);
				ValueStr += TEXT(')');
			}
			ValueStr += TEXT('=');
			// Plain numbers take a short path. Whatever it declines goes through the property's
			// own export, with PPF_Delimited because the value stands between commas and
			// parentheses.
			if (!AppendPlainNumberText(ValueStr, Property, Property->ContainerPtrToValuePtr<void>(Value, Index)))
			{
				Property->ExportTextItem_Direct(ValueStr, Property->ContainerPtrToValuePtr<void>(Value, Index),
					Defaults ? Property->ContainerPtrToValuePtr<void>(Defaults, Index) : nullptr, OwnerObject, PortFlags | PPF_Delimited, ExportRootScope);
			}
		}
	}

	void ExportPropertiesOf(const UStruct* Struct, FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags,
		UObject* ExportRootScope)
	{
		// A transient member is neither saved nor copied, as an object's transient property is not.
		ValueStr += TEXT("(");
		bool bFirst = true;
		// A cached layout, when there is one, replaces the walk over the fields and the making of
		// each name. Both branches must leave out the same members, or the text would depend on
		// whether the layout happened to be cached.
		if (const FExportTextCache::FTypeLayout* Layout = FExportTextCache::FindLayout(Struct))
		{
			for (const FExportTextCache::FSavedProperty& Saved : Layout->Properties)
			{
				if (!Saved.bTransient)
				{
					ExportMember(ValueStr, bFirst, Saved.Property, Saved.Name, Value, Defaults, OwnerObject, PortFlags, ExportRootScope);
				}
			}
		}
		else
		{
			for (TFieldIterator<FProperty> It(Struct); It; ++It)
			{
				if (!It->HasAnyPropertyFlags(CPF_Transient))
				{
					ExportMember(ValueStr, bFirst, *It, It->GetName(), Value, Defaults, OwnerObject, PortFlags, ExportRootScope);
				}
			}
		}
		ValueStr += TEXT(")");
	}

	/** Reads "(Name=Value,...)" into Value; unknown members are reported and skipped, as the engine does. */
	const TCHAR* ImportPropertiesOf(const UScriptStruct* Struct, const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText, const FString& StructName)
	{
		// Kept for the messages, which quote the text from its opening parenthesis and not from
		// the point of failure.
		const TCHAR* const Start = Buffer;
		if (*Buffer != '(')
		{
			ErrorText->Logf(TEXT("%s: Missing opening parenthesis: %s"), *StructName, Start);
			return nullptr;
		}
		++Buffer;
		for (;;)
		{
			Buffer = SkipWhitespace(Buffer);
			// This test runs at the start of each round, so both an empty list and a trailing
			// comma, as in "(X=1,)", are accepted.
			if (*Buffer == ')')
			{
				return Buffer + 1;
			}
			FString MemberName;
			const TCHAR* NameEnd = Buffer;
			while (FChar::IsAlnum(*NameEnd) || *NameEnd == '_')
			{
				++NameEnd;
			}
			MemberName = FString(static_cast<int32>(NameEnd - Buffer), Buffer);
			Buffer = SkipWhitespace(NameEnd);
			int32 ArrayIndex = 0;
			// An element index may stand in either kind of bracket, "Items(2)=5" or "Items[2]=5",
			// but must close with the same kind. Without an index, element 0 is meant.
			if (*Buffer == '(' || *Buffer == '[')
			{
				const TCHAR Close = *Buffer == '(' ? ')' : ']';
				TCHAR* IndexEnd = nullptr;
				ArrayIndex = static_cast<int32>(FCString::Strtoi(Buffer + 1, &IndexEnd, 10));
				if (!IndexEnd || *IndexEnd != Close)
				{
					ErrorText->Logf(TEXT("%s: Bad array index for member %s in: %s"), *StructName, *MemberName, Start);
					return nullptr;
				}
				Buffer = SkipWhitespace(IndexEnd + 1);
			}
			if (MemberName.IsEmpty() || *Buffer != '=')
			{
				ErrorText->Logf(TEXT("%s: Missing '=' after member name in: %s"), *StructName, Start);
				return nullptr;
			}
			Buffer = SkipWhitespace(Buffer + 1);
			// FNAME_Find does not add unknown words from the text to the name table. A word that
			// is no name yet comes back as None, which FindPropertyByName answers with null, so it
			// ends up as an unknown member.
			FProperty* Property = Struct->FindPropertyByName(FName(*MemberName, FNAME_Find));
			if (!Property || ArrayIndex < 0 || ArrayIndex >= Property->ArrayDim)
			{
				ErrorText->Logf(TEXT("%s: Unknown member %s in: %s"), *StructName, *MemberName, Start);
				// An unknown member or an index out of range is not an error: its value is skipped
				// and the members after it are still read. Only a value that cannot be skipped or
				// parsed ends the import.
				Buffer = SkipValue(Buffer);
			}
			else
			{
				// PPF_Delimited tells the property that its value ends at a separator of this list
				// and not at the end of the text.
				Buffer = Property->ImportTextItem(Buffer, Property->ContainerPtrToValuePtr<void>(Value, ArrayIndex), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
			}
			if (!Buffer)
			{
				return nullptr;
			}
			Buffer = SkipWhitespace(Buffer);
			if (*Buffer == ',')
			{
				++Buffer;
			}
			else if (*Buffer != ')')
			{
				ErrorText->Logf(TEXT("%s: Missing closing parenthesis: %s"), *StructName, Start);
				return nullptr;
			}
		}
	}
}

// --- UField -----------------------------------------------------------------------------------------------

UClass* UField::GetOwnerClass() const
{
	// The walk starts at the field itself, so a class is its own owner class. For a function or
	// property holder it climbs through the outers until it meets a class, and gives null if there
	// is none.
	for (const UObject* Obj = this; Obj; Obj = Obj->GetOuter())
	{
		if (Obj->IsA(UClass::StaticClass()))
		{
			return static_cast<UClass*>(const_cast<UObject*>(Obj));
		}
	}
	return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
	// Stops at the nearest structure of any kind, the field itself included, so a function yields
	// itself here while GetOwnerClass goes on to the class around it.
	for (const UObject* Obj = this; Obj; Obj = Obj->GetOuter())
	{
		if (Obj->IsA(UStruct::StaticClass()))
		{
			return static_cast<UStruct*>(const_cast<UObject*>(Obj));
		}
	}
	return nullptr;
}

const FString& UField::GetMetaData(const TCHAR* Key) const
{
	// Only looks the key up in the name table: a word that was never made a name cannot be the key
	// of any entry, and asking for it should not add it.
	return GetMetaData(FName(Key, FNAME_Find));
}

const FString& UField::GetMetaData(const FName& Key) const
{
	const FString* Found = FindMetaData(Key);
	return Found ? *Found : EmptyString();
}

namespace
{
	/** The name a display name is made from: a Blueprint's class is shown by its Blueprint's name. */
	FString DisplayNameSource(const UField& Field)
	{
		const UClass* Class = Cast<const UClass>(&Field);
		FString Name = Field.GetName();
		// Only a class without CLASS_Native loses its affixes. "SKEL_Door_C" becomes "Door", while
		// a native class that happens to end in "_C" keeps its full name.
		if (Class && !Class->HasAnyClassFlags(CLASS_Native))
		{
			Name.RemoveFromEnd(TEXT("_C"));
			Name.RemoveFromStart(TEXT("SKEL_"));
		}
		return Name;
	}
}

FText UField::GetDisplayNameText() const
{
	static const FName NAME_DisplayName(TEXT("DisplayName"));
	const FString* DisplayName = FindMetaData(NAME_DisplayName);
	// Metadata wins; otherwise the name is split into words, so that "MaxWalkSpeed" reads "Max
	// Walk Speed".
	return FText::FromString(DisplayName ? *DisplayName : FName::NameToDisplayString(DisplayNameSource(*this), false));
}

FText UField::GetToolTipText(bool bShortTooltip) const
{
	// Falls back in steps: the short tooltip if one was asked for, then the full tooltip, then the
	// display name.
	const FString* ToolTip = bShortTooltip ? FindMetaData(TEXT("ShortToolTip")) : nullptr;
	if (!ToolTip)
	{
		ToolTip = FindMetaData(TEXT("ToolTip"));
	}
	return ToolTip ? FText::FromString(*ToolTip) : GetDisplayNameText();
}

// --- UStruct ----------------------------------------------------------------------------------------------

namespace
{
	// Takes the head by reference and leaves it null, so the list can be filled again or deleted a
	// second time without harm. Next is read before the delete because it lives in the property
	// being freed.
	void DeletePropertyList(FField*& First)
	{
		while (First)
		{
			FField* Next = First->Next;
			delete First;
			First = Next;
		}
	}
}

// The structure owns the properties in both lists: the current ones and those retired while a
// layout holder still needed them.
UStruct::~UStruct()
{
	DeletePropertyList(ChildProperties);
	DeletePropertyList(RetiredProperties);
}

// A structure counts as a child of itself. A null SomeBase gives false, since the loop ends before
// null is ever compared.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

// Returns the structure that carries the key, not just a yes or no, so the caller can read the
// value from it. The nearest one wins, starting with this one.
const UStruct* UStruct::HasMetaDataHierarchical(const FName& Key) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct->HasMetaData(Key))
		{
			return Struct;
		}
	}
	return nullptr;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	// None is what a failed name lookup yields, so it is turned away before the walk. The walk
	// itself is linear and includes inherited properties.
	if (InName.IsNone())
	{
		return nullptr;
	}
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->GetFName() == InName)
		{
			return *It;
		}
	}
	return nullptr;
}

// Takes ownership of the property and appends it at the tail. The order of the list matters,
// because Link places the properties in that order. The property must not be in another list, as
// its Next is overwritten.
void UStruct::AddCppProperty(FProperty* Property)
{
	Property->Next = nullptr;
	if (LastChildProperty)
	{
		LastChildProperty->Next = Property;
	}
	else
	{
		ChildProperties = Property;
	}
	LastChildProperty = Property;
}

void UStruct::AddChildField(UField* Field)
{
	Field->Next = nullptr;
	// A class being regenerated empties its field list by clearing Children, as the Blueprint compiler does.
	if (!Children)
	{
		// Without this reset the new field would be hooked behind the tail of the abandoned list,
		// and Children would stay null.
		LastChild = nullptr;
	}
	if (LastChild)
	{
		LastChild->Next = Field;
	}
	else
	{
		Children = Field;
	}
	LastChild = Field;
}

// Empties the property list so that the structure can be filled anew. While LayoutHolders is above
// zero the old properties are kept alive on RetiredProperties, because a holder may still point at
// them; otherwise they are deleted at once.
void UStruct::DestroyChildPropertiesAndResetPropertyLinks()
{
	if (LayoutHolders == 0)
	{
		DeletePropertyList(ChildProperties);
	}
	else if (LastChildProperty)
	{
		// Puts the whole current chain in front of the retired one by relinking a single pointer:
		// with A, B current and R retired, the result is A, B, R. Both heads must be changed in
		// this order, or the older retired properties would be lost.
		LastChildProperty->Next = RetiredProperties;
		RetiredProperties = ChildProperties;
	}
	ChildProperties = nullptr;
	LastChildProperty = nullptr;
	// Raised whenever the layout changes, here and in each Link, so a remembered generation number
	// shows whether what was derived from it still holds.
	++LayoutGeneration;
}

// Must be paired with an earlier rise of LayoutHolders. When the last holder goes, the retired
// properties are freed, so no pointer to them may be used after this call.
void UStruct::RemoveLayoutHolder()
{
	check(LayoutHolders > 0);
	if (--LayoutHolders == 0)
	{
		DeletePropertyList(RetiredProperties);
	}
}

// Lays out this structure's own properties behind those of its parent, so the parent has to be
// linked first. PropertiesSize serves as the running end during the loop and only becomes the
// final size after it.
void UStruct::Link(bool bRelinkExistingProperties)
{
	FArchive ArDummy;
	PropertiesSize = SuperStruct ? SuperStruct->GetPropertiesSize() : 0;
	int32 Alignment = SuperStruct ? SuperStruct->GetMinAlignment() : 1;
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		FProperty* Property = static_cast<FProperty*>(Field);
		// Each property is placed after what is laid out so far.
		PropertiesSize = Property->Link(ArDummy);
		Alignment = FMath::Max(Alignment, Property->GetMinAlignment());
	}
	// The size is rounded up to the strictest alignment so that elements of an array, which lie
	// PropertiesSize bytes apart, are all aligned. Members ending at 13 with an alignment of 8
	// give a size of 16.
	PropertiesSize = AlignUp(PropertiesSize, Alignment);
	MinAlignment = Alignment;
	++LayoutGeneration;
}

// Expects raw memory of at least ArrayDim * PropertiesSize bytes and a structure that has been
// linked, as PropertiesSize is the step between elements. Inherited properties are initialized
// too. DestroyStruct is the counterpart and must see the same layout.
void UStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Element = static_cast<uint8*>(Dest) + Index * PropertiesSize;
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->InitializeValue_InContainer(Element);
		}
	}
}

void UStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Element = static_cast<uint8*>(Dest) + Index * PropertiesSize;
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->DestroyValue_InContainer(Element);
		}
	}
}

// --- UScriptStruct ----------------------------------------------------------------------------------------

UScriptStruct::~UScriptStruct()
{
	delete CppStructOps;
}

// Takes ownership of InOps, which the destructor deletes. Link has to follow, since the size and
// alignment are taken over from the operations only there.
void UScriptStruct::SetCppStructOps(ICppStructOps* InOps)
{
	CppStructOps = InOps;
	StructFlags = StructFlags | STRUCT_Native;
}

void UScriptStruct::Link(bool bRelinkExistingProperties)
{
	// With C++ operations the compiler has already fixed where the members lie, so size and
	// alignment come from the type and no property is moved. Only a structure without them is laid
	// out property by property.
	if (CppStructOps)
	{
		PropertiesSize = CppStructOps->Size;
		MinAlignment = CppStructOps->Alignment;
		++LayoutGeneration;
		return;
	}
	UStruct::Link(bRelinkExistingProperties);
}

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	// A structure without a C++ constructor gets its members initialized first and then its
	// default values read from text over them. The order matters, because importing text assigns
	// to values that must already exist.
	if (!CppStructOps)
	{
		UStruct::InitializeStruct(Dest, ArrayDim);
		for (int32 Index = 0; Index < ArrayDim && !DefaultValueTexts.IsEmpty(); ++Index)
		{
			uint8* Element = static_cast<uint8*>(Dest) + Index * PropertiesSize;
			for (const TPair<FName, FString>& Default : DefaultValueTexts)
			{
				// A default whose member no longer exists is passed over. The import has no owner
				// object, and its errors go to the log.
				if (FProperty* Property = FindPropertyByName(Default.Key))
				{
					Property->ImportText_InContainer(*Default.Value, Element, nullptr, PPF_None, GLog);
				}
			}
		}
		return;
	}
	// The C++ constructor sets up the whole element, so no property is initialized singly here.
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Construct(static_cast<uint8*>(Dest) + Index * PropertiesSize);
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	if (!CppStructOps)
	{
		UStruct::DestroyStruct(Dest, ArrayDim);
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Destruct(static_cast<uint8*>(Dest) + Index * PropertiesSize);
	}
}

// Assigns element by element into memory that has to be initialized already, as ImportText does
// before each copy. Source and destination must both have the current layout of this structure.
void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* DestElement = static_cast<uint8*>(Dest) + Index * PropertiesSize;
		const uint8* SrcElement = static_cast<const uint8*>(Src) + Index * PropertiesSize;
		if (CppStructOps)
		{
			CppStructOps->Copy(DestElement, SrcElement);
			continue;
		}
		for (TFieldIterator<FProperty> It(this); It; ++It)
		{
			It->CopyCompleteValue_InContainer(DestElement, SrcElement);
		}
	}
}

// The C++ comparison goes first, but it may decline by returning false, in which case bResult
// means nothing and the members are compared one by one.
bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	bool bResult = false;
	if (CppStructOps && CppStructOps->Identical(A, B, PortFlags, bResult))
	{
		return bResult;
	}
	// Compares every element of a fixed array member and stops at the first difference. Transient
	// members count here, although ExportText leaves them out.
	auto MemberIdentical = [A, B, PortFlags](const FProperty* Property)
	{
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			if (!Property->Identical_InContainer(A, B, Index, PortFlags))
			{
				return false;
			}
		}
		return true;
	};
	// A save compares a value of the structure with its default for every object that holds one.
	if (const FExportTextCache::FTypeLayout* Layout = FExportTextCache::FindLayout(this))
	{
		for (const FExportTextCache::FSavedProperty& Saved : Layout->Properties)
		{
			if (!MemberIdentical(Saved.Property))
			{
				return false;
			}
		}
		return true;
	}
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (!MemberIdentical(*It))
		{
			return false;
		}
	}
	return true;
}

void UScriptStruct::ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope,
	bool bAllowNativeOverride) const
{
	// The native form is used only if the operations both offer one and report success; otherwise
	// the members are written one by one.
	if (bAllowNativeOverride && CppStructOps && CppStructOps->HasExportTextItem()
		&& CppStructOps->ExportTextItem(ValueStr, Value, Defaults, OwnerObject, PortFlags, ExportRootScope))
	{
		return;
	}
	// An atomic structure is written whole, whatever its defaults; so is one exported against itself, each member
	// being its own default (the engine writes a member whose default is the same memory).
	const bool bWriteWhole = (StructFlags & STRUCT_Atomic) || Defaults == Value;
	// Passing null for the defaults is what makes each member appear. An atomic vector that
	// differs only in X therefore still lists Y and Z.
	ExportPropertiesOf(this, ValueStr, Value, bWriteWhole ? nullptr : Defaults, OwnerObject, PortFlags, ExportRootScope);
}

// Returns the position behind the value, or null on failure, in which case Value is unchanged. The
// text is read into a temporary copy, which replaces Value only when everything has parsed.
const TCHAR* UScriptStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText,
	const FString& StructName, bool bAllowNativeOverride) const
{
	// Structures within structures come back here through their properties, so the guard counts
	// the levels and stops text that nests too deeply before it uses up the stack.
	FImportDepthGuard Depth;
	if (Depth.IsTooDeep())
	{
		ErrorText->Logf(TEXT("%s: Text nests deeper than %d levels"), *StructName, FImportDepthGuard::MaxDepth);
		return nullptr;
	}
	const bool bNativeImport = bAllowNativeOverride && CppStructOps && CppStructOps->HasImportTextItem();
	// "()" sets no member: the value stays as it is, and no copy of it is made to read nothing into.
	if (!bNativeImport && *Buffer == '(')
	{
		// Spaces between the parentheses are allowed, so "( )" takes this way out as well.
		const TCHAR* Close = SkipWhitespace(Buffer + 1);
		if (*Close == ')')
		{
			return Close + 1;
		}
	}
	// Import into a copy so that a value that fails halfway leaves the original untouched.
	const std::align_val_t Alignment{static_cast<size_t>(FMath::Max(MinAlignment, 1))};
	// A structure without members has size 0, hence the minimum of one byte. The alignment has to
	// be passed to the matching delete too, since aligned memory must be released by the aligned
	// form.
	void* Temp = ::operator new(static_cast<size_t>(FMath::Max(PropertiesSize, 1)), Alignment);
	// The copy assigns into existing values, so the raw memory has to be initialized first.
	// Starting from the current value also keeps the members that the text does not mention.
	InitializeStruct(Temp);
	CopyScriptStruct(Temp, Value);
	const TCHAR* Result = nullptr;
	if (bNativeImport)
	{
		const TCHAR* Cursor = Buffer;
		if (CppStructOps->ImportTextItem(Cursor, Temp, PortFlags, OwnerObject, ErrorText))
		{
			Result = Cursor;
		}
		else
		{
			ErrorText->Logf(TEXT("%s: Invalid value: %s"), *StructName, Buffer);
		}
	}
	else
	{
		Result = ImportPropertiesOf(this, Buffer, Temp, OwnerObject, PortFlags, ErrorText, StructName);
	}
	if (Result)
	{
		CopyScriptStruct(Value, Temp);
	}
	// Runs on success and failure alike, because the temporary may own strings or arrays by now.
	// The memory itself is released only afterwards.
	DestroyStruct(Temp);
	::operator delete(Temp, Alignment);
	return Result;
}

// --- UEnum ------------------------------------------------------------------------------------------------

namespace
{
	/**
	 * A key that tells two spellings of a name apart (names that differ only in case compare equal): the spelling of
	 * the plain part and the number.
	 */
	using FNameSpellingKey = TPair<uint64, int32>;
	FNameSpellingKey SpellingKey(FName Name)
	{
		// The comparison index fills the upper 32 bits and the display index the lower 32. "Red"
		// and "RED" share the first and can differ in the second, while names such as "Item_1" and
		// "Item_2" differ only in the number kept beside them.
		return {(static_cast<uint64>(static_cast<uint32>(Name.GetComparisonIndex())) << 32) | static_cast<uint32>(Name.GetDisplayIndex()), Name.GetNumber()};
	}

	/**
	 * The full names SetEnums makes of a prefix and short names, remembered: the enumeration editor sets every
	 * enumerator again to append one, and making each full name anew made a long enumeration slow to fill. Names stay
	 * in the name table for the life of the process, so remembering them costs little.
	 */
	class FEnumFullNames
	{
	public:
		// Appends to OutNames without clearing it, in the order of the input, so that indices
		// match between the two arrays. The lock covers the whole call because Made refers into
		// the shared map, which another thread could otherwise change meanwhile.
		void Make(const FString& Prefix, const TArray<TPair<FName, int64>>& InShortNames, TArray<TPair<FName, int64>>& OutNames)
		{
			FScopeLock Lock(&Section);
			TMap<FNameSpellingKey, FName>& Made = MadeByPrefix.FindOrAdd(SpellingKey(FName(*Prefix)));
			for (const TPair<FName, int64>& Entry : InShortNames)
			{
				const FNameSpellingKey Key = SpellingKey(Entry.Key);
				const FName* Found = Made.Find(Key);
				// A full name is put together only the first time a prefix and a short name meet;
				// after that the stored name is returned.
				OutNames.Add({Found ? *Found : Made.Add(Key, FName(*(Prefix + Entry.Key.ToString()))), Entry.Value});
			}
		}

	private:
		FCriticalSection Section;
		TMap<FNameSpellingKey, TMap<FNameSpellingKey, FName>> MadeByPrefix;
	};

	FEnumFullNames& GetEnumFullNames()
	{
		static FEnumFullNames FullNames;
		return FullNames;
	}
}

// Replaces all enumerators and makes sure that a closing _MAX entry exists. Names must be filled
// before GenerateEnumPrefix is asked, since the prefix is worked out from them.
void UEnum::SetEnums(const TArray<TPair<FName, int64>>& InShortNames, ECppForm InCppForm)
{
	CppForm = InCppForm;
	Names.Reset();
	// Regular enumerators stand alone; the other two forms carry the enumeration's name, so X in
	// EAxis is stored as "EAxis::X".
	const FString Prefix = CppForm == ECppForm::Regular ? FString() : GetName() + TEXT("::");
	GetEnumFullNames().Make(Prefix, InShortNames, Names);
	// Starting at -1 gives an enumeration without enumerators a _MAX of 0. With values 0 to 3 the
	// entry gets 4.
	int64 MaxValue = -1;
	for (const TPair<FName, int64>& Entry : InShortNames)
	{
		MaxValue = FMath::Max(MaxValue, Entry.Value);
	}
	const FString MaxName = GenerateEnumPrefix() + TEXT("_MAX");
	const FName MaxFullName(*(Prefix + MaxName));
	// Names compare without regard to case, so an entry such as COND_Max already counts as
	// COND_MAX and no second one is added.
	if (!Names.ContainsByPredicate([MaxFullName](const TPair<FName, int64>& Entry) { return Entry.Key == MaxFullName; }))
	{
		Names.Add({MaxFullName, MaxValue + 1});
	}
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName();
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
	// An index out of range gives -1, which a caller cannot tell from an enumerator whose value is
	// -1.
	return Names.IsValidIndex(Index) ? Names[Index].Value : static_cast<int64>(INDEX_NONE);
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	if (!Names.IsValidIndex(Index))
	{
		return FString();
	}
	const FString Full = Names[Index].Key.ToString();
	// Drops the enumeration's name: in "EAxis::X" the separator is found at 5, and chopping 7
	// characters leaves "X". A regular name has no separator and is returned whole.
	const int32 Separator = Full.Find(TEXT("::"), ESearchCase::CaseSensitive);
	return Separator == INDEX_NONE ? Full : Full.RightChop(Separator + 2);
}

FName UEnum::GetNameByValue(int64 InValue) const
{
	// A value that no enumerator has gives the index -1, which GetNameByIndex turns into None.
	return GetNameByIndex(GetIndexByValue(InValue));
}

FString UEnum::GetNameStringByValue(int64 InValue) const
{
	return GetNameStringByIndex(GetIndexByValue(InValue));
}

int32 UEnum::GetIndexByName(FName InName, EGetByNameFlags Flags) const
{
	const ESearchCase::Type SearchCase = EnumHasAnyFlags(Flags, EGetByNameFlags::CaseSensitive) ? ESearchCase::CaseSensitive : ESearchCase::IgnoreCase;
	const FString Wanted = InName.ToString();
	// Failing the name as given, the first name that matches it with the namespace taken off or put on, whatever
	// namespace it had: a name written before the enumeration was renamed, or a short name of a namespaced one.
	const int32 ColonsAt = Wanted.Find(TEXT("::"), ESearchCase::CaseSensitive);
	const FString Short = ColonsAt == INDEX_NONE ? Wanted : Wanted.RightChop(ColonsAt + 2);
	// For "EOld::Red" looked up in an enumeration now called ENew, Short is "Red" and Full is
	// "ENew::Red", so the entry is still found.
	const FString Full = CppForm == ECppForm::Regular ? Short : GetName() + TEXT("::") + Short;
	int32 Renamed = INDEX_NONE;
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		const FString Key = Names[Index].Key.ToString();
		if (Key.Equals(Wanted, SearchCase))
		{
			return Index;
		}
		// Only the first loose match is remembered and the loop goes on, because an exact match
		// further down has to win over it.
		if (Renamed == INDEX_NONE && (Key.Equals(Full, SearchCase) || Key.Equals(Short, SearchCase)))
		{
			Renamed = Index;
		}
	}
	return Renamed;
}

int64 UEnum::GetValueByName(FName InName, EGetByNameFlags Flags) const
{
	const int32 Index = GetIndexByName(InName, Flags);
	return Index == INDEX_NONE ? static_cast<int64>(INDEX_NONE) : Names[Index].Value;
}

int64 UEnum::GetValueByNameString(const FString& SearchString, EGetByNameFlags Flags) const
{
	// An empty string would become the name None and could then match an enumerator that is really
	// called None, as EAxis has one.
	return SearchString.IsEmpty() ? static_cast<int64>(INDEX_NONE) : GetValueByName(FName(*SearchString), Flags);
}

int64 UEnum::GetMaxEnumValue() const
{
	// Starts at 0, so an enumeration with no entries or only negative values gives 0. The _MAX
	// entry counts like the others, which makes the result 4 for EAxis.
	int64 MaxValue = 0;
	for (const TPair<FName, int64>& Entry : Names)
	{
		MaxValue = FMath::Max(MaxValue, Entry.Value);
	}
	return MaxValue;
}

FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	const FString RawName = GetNameStringByIndex(Index);
	if (RawName.IsEmpty())
	{
		return FText::GetEmpty();
	}
	// An enumerator without a display name of its own shows its name split into words, as the editor does.
	FString DisplayName = HasMetaData(TEXT("DisplayName"), Index) ? GetMetaData(TEXT("DisplayName"), Index) : FName::NameToDisplayString(RawName, false);
	// A display name that is present but empty would show nothing, so the raw name takes its
	// place.
	return FText::FromString(DisplayName.IsEmpty() ? RawName : MoveTemp(DisplayName));
}

FText UEnum::GetDisplayNameTextByValue(int64 InValue) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(InValue));
}

// Enumerator metadata shares one map with the enumeration's own, told apart by keys such as
// "X.DisplayName". The short name is used, so the keys stay right when the enumeration itself is
// renamed, but not when an enumerator is.
FName UEnum::EnumeratorMetaKey(int32 NameIndex, const TCHAR* Key) const
{
	return FName(*(GetNameStringByIndex(NameIndex) + TEXT(".") + Key));
}

FString UEnum::GetMetaData(const TCHAR* Key, int32 NameIndex) const
{
	// INDEX_NONE stands for the enumeration itself; HasMetaData and SetMetaData follow the same
	// rule.
	return NameIndex == INDEX_NONE ? UField::GetMetaData(Key) : UField::GetMetaData(EnumeratorMetaKey(NameIndex, Key));
}

bool UEnum::HasMetaData(const TCHAR* Key, int32 NameIndex) const
{
	return NameIndex == INDEX_NONE ? UField::HasMetaData(Key) : UField::HasMetaData(EnumeratorMetaKey(NameIndex, Key));
}

void UEnum::SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 NameIndex)
{
	UField::SetMetaData(NameIndex == INDEX_NONE ? FName(Key) : EnumeratorMetaKey(NameIndex, Key), FString(InValue));
}

FString UEnum::GenerateEnumPrefix() const
{
	if (Names.IsEmpty())
	{
		return GetName();
	}
	// With a single enumerator the loop does not run, and its own name decides: "My_Value" gives
	// "My".
	FString Prefix = GetNameStringByIndex(0);
	int32 Underscore;
	// The common prefix only shortens: once it holds no underscore past its first letter, the answer is the name.
	for (int32 Index = 1; Index < Names.Num() && Prefix.FindLastChar('_', Underscore) && Underscore > 0; ++Index)
	{
		const FString Name = GetNameStringByIndex(Index);
		int32 Common = 0;
		// The comparison is exact as to case. "AB_One" and "AC_Two" share only "A", which holds no
		// underscore, so the result is the enumeration's name.
		while (Common < Prefix.Len() && Common < Name.Len() && Prefix[Common] == Name[Common])
		{
			++Common;
		}
		Prefix = Prefix.Left(Common);
	}
	// Only a prefix that ends at an underscore counts ("ECC_WorldStatic" and "ECC_Pawn" give "ECC").
	if (Prefix.FindLastChar('_', Underscore) && Underscore > 0)
	{
		return Prefix.Left(Underscore);
	}
	return GetName();
}

namespace
{
	// Indexed by the value of ECppForm on export and searched on import, so the order must follow
	// that enumeration. The words are part of the saved text, and changing one would make existing
	// text unreadable.
	const TCHAR* const EnumCppFormNames[] = {TEXT("Regular"), TEXT("Namespaced"), TEXT("EnumClass")};

	/** Reads the quoted strings of a saved enumeration line into OutValues; false when the line holds fewer. */
	bool ReadEnumLineStrings(const TCHAR* Cursor, int32 Count, TArray<FString>& OutValues, const TCHAR*& OutRest)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Cursor = UE::CoreUObject::Private::SkipWhitespace(Cursor);
			FString Value;
			// Checks for the opening quote before reading. On failure OutRest is left unset and
			// OutValues may hold the strings read so far, so callers must not use either.
			if (*Cursor != '"' || !(Cursor = UE::CoreUObject::Private::ReadQuotedString(Cursor, Value)))
			{
				return false;
			}
			OutValues.Add(MoveTemp(Value));
		}
		OutRest = UE::CoreUObject::Private::SkipWhitespace(Cursor);
		return true;
	}
}

// Writes one line each for the form, every enumerator and every metadata entry;
// ImportCustomProperties reads them back. A line looks like: CustomProperties Enumerator "X" 1.
void UEnum::ExportCustomProperties(FOutputDevice& Out, uint32 Indent)
{
	const FString Pad = FString::ChrN(static_cast<int32>(Indent), ' ');
	Out.Logf(TEXT("%sCustomProperties CppForm %s\n"), *Pad, EnumCppFormNames[static_cast<int32>(CppForm)]);
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		FString Line;
		// The short name is saved, not the full one, so that import can put the current name of
		// the enumeration in front of it.
		UE::CoreUObject::Private::AppendQuoted(Line, GetNameStringByIndex(Index));
		Out.Logf(TEXT("%sCustomProperties Enumerator %s %lld\n"), *Pad, *Line, Names[Index].Value);
	}
	for (const TPair<FName, FString>& Meta : GetMetaDataMap())
	{
		FString Line;
		UE::CoreUObject::Private::AppendQuoted(Line, Meta.Key.ToString());
		Line += TEXT(" ");
		UE::CoreUObject::Private::AppendQuoted(Line, Meta.Value);
		Out.Logf(TEXT("%sCustomProperties MetaData %s\n"), *Pad, *Line);
	}
}

// Lines that are not custom properties are passed over, and a malformed one is reported and
// skipped without giving up the rest.
void UEnum::ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn)
{
	TArray<FString> Lines;
	FString(SourceText).ParseIntoArrayLines(Lines);
	// Enumerators are collected first and turned into names only after the last line, because
	// their prefix depends on CppForm, whose line might come later.
	TArray<TPair<FString, int64>> ShortNames;
	bool bHasEnumerators = false;
	for (const FString& Line : Lines)
	{
		FString Rest = Line.TrimStartAndEnd();
		if (!Rest.RemoveFromStart(TEXT("CustomProperties "), ESearchCase::CaseSensitive))
		{
			continue;
		}
		TArray<FString> Strings;
		const TCHAR* Tail = nullptr;
		if (Rest.RemoveFromStart(TEXT("CppForm "), ESearchCase::CaseSensitive))
		{
			int32 Found = INDEX_NONE;
			for (int32 Form = 0; Form < static_cast<int32>(UE_ARRAY_COUNT(EnumCppFormNames)); ++Form)
			{
				Found = Rest.TrimStartAndEnd().Equals(EnumCppFormNames[Form], ESearchCase::CaseSensitive) ? Form : Found;
			}
			if (Found == INDEX_NONE)
			{
				UE_LOG(LogClass, Warning, TEXT("%s: unknown enumeration form '%s'"), *GetPathName(), *Rest);
				continue;
			}
			CppForm = static_cast<ECppForm>(Found);
		}
		else if (Rest.RemoveFromStart(TEXT("Enumerator "), ESearchCase::CaseSensitive))
		{
			// Behind the quoted name there must be a number and nothing else, since the remainder
			// is converted as a whole.
			if (!ReadEnumLineStrings(*Rest, 1, Strings, Tail) || !FString(Tail).IsNumeric())
			{
				UE_LOG(LogClass, Warning, TEXT("%s: bad enumerator line '%s'"), *GetPathName(), *Line.TrimStartAndEnd());
				continue;
			}
			ShortNames.Add({Strings[0], FCString::Atoi64(Tail)});
			bHasEnumerators = true;
		}
		else if (Rest.RemoveFromStart(TEXT("MetaData "), ESearchCase::CaseSensitive))
		{
			if (!ReadEnumLineStrings(*Rest, 2, Strings, Tail) || *Tail)
			{
				UE_LOG(LogClass, Warning, TEXT("%s: bad metadata line '%s'"), *GetPathName(), *Line.TrimStartAndEnd());
				continue;
			}
			// The saved key already contains the enumerator's name where one applies, so it goes
			// straight into the map and not through EnumeratorMetaKey.
			UField::SetMetaData(FName(*Strings[0]), Strings[1]);
		}
	}
	// Text without a single valid enumerator line leaves the existing names alone. The names are
	// set directly and not through SetEnums: the saved list already includes the _MAX entry.
	if (bHasEnumerators)
	{
		const FString Prefix = CppForm == ECppForm::Regular ? FString() : GetName() + TEXT("::");
		Names.Reset();
		for (const TPair<FString, int64>& Entry : ShortNames)
		{
			Names.Add({FName(*(Prefix + Entry.Key)), Entry.Value});
		}
	}
}

// --- UFunction --------------------------------------------------------------------------------------------

FProperty* UFunction::GetReturnProperty() const
{
	// The return value is an ordinary property marked with a flag, so it is found by a walk; null
	// means that the function returns nothing.
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return *It;
		}
	}
	return nullptr;
}

void UFunction::Link(bool bRelinkExistingProperties)
{
	// The base layout has to run first, because the return value's offset and the total size read
	// below come from it.
	UStruct::Link(bRelinkExistingProperties);
	NumParms = 0;
	// MAX_uint16 stands for a function without a return value, as 0 is a valid offset.
	ReturnValueOffset = MAX_uint16;
	bool bHasOutParms = false;
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Parm))
		{
			++NumParms;
		}
		// The return value is tested first so that it does not count as an out parameter, even if
		// it carries that flag as well. Only real out parameters lead to FUNC_HasOutParms.
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			ReturnValueOffset = static_cast<uint16>(It->GetOffset_ForInternal());
		}
		else if (It->HasAnyPropertyFlags(CPF_OutParm))
		{
			bHasOutParms = true;
		}
	}
	ParmsSize = static_cast<uint16>(PropertiesSize);
	if (bHasOutParms)
	{
		FunctionFlags |= FUNC_HasOutParms;
	}
}

// Walks both parameter lists side by side and asks for the same types and the same kind of
// passing, in the same order. Names play no part. The return value is compared as one of the
// parameters.
bool UFunction::IsSignatureCompatibleWith(const UFunction* OtherFunction) const
{
	if (this == OtherFunction)
	{
		return true;
	}
	if (!OtherFunction)
	{
		return false;
	}
	// Constness is no part of the match: a const parameter takes what a non-const one does.
	constexpr EPropertyFlags SignatureFlags = CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ReferenceParm;
	TFieldIterator<FProperty> IteratorA(this);
	TFieldIterator<FProperty> IteratorB(OtherFunction);
	// Stops at the first property that is not a parameter, so parameters have to come before any
	// local variables.
	for (; IteratorA && IteratorA->HasAnyPropertyFlags(CPF_Parm); ++IteratorA, ++IteratorB)
	{
		// The exclusive or leaves the flags in which the two differ, and the mask keeps those that
		// matter: an out parameter against one passed by value leaves CPF_OutParm set, and the
		// match fails.
		if (!IteratorB || !IteratorB->HasAnyPropertyFlags(CPF_Parm) || !IteratorA->SameType(*IteratorB)
			|| ((IteratorA->PropertyFlags ^ IteratorB->PropertyFlags) & SignatureFlags) != 0)
		{
			return false;
		}
	}
	// The first list has ended, so the second must have no parameter left: (int32) against (int32,
	// float) fails here, while the reverse case fails inside the loop.
	return !(IteratorB && IteratorB->HasAnyPropertyFlags(CPF_Parm));
}

// --- UClass -----------------------------------------------------------------------------------------------

UClass::UClass(EStaticConstructor, FName InName, uint32 InNativeSize, uint32 InAlignment, EClassFlags InClassFlags, ClassConstructorType InClassConstructor)
	: UStruct(EC_StaticConstructor, RF_NoFlags), ClassConstructor(InClassConstructor), ClassFlags(InClassFlags), NativeSize(static_cast<int32>(InNativeSize)), NativeAlignment(static_cast<int32>(InAlignment))
{
	// Until Link runs the script block is empty and begins right behind the native part, so the
	// sizes already describe a purely native object.
	ScriptBlockOffset = NativeSize;
	PropertiesSize = NativeSize;
	MinAlignment = NativeAlignment;
}

UClass::~UClass()
{
}

void UClass::SetSuperStruct(UStruct* NewSuperStruct)
{
	UStruct::SetSuperStruct(NewSuperStruct);
	// Which classes a class-filtered iteration matches may have changed.
	++GetObjectTable().ClassSetGeneration;
	// A class without C++ of its own (catalogue or Blueprint) is built on its nearest native ancestor.
	UClass* SuperClass = GetSuperClass();
	// The values are copied, not looked up later, so the parent must be set up before its child.
	// Each class copies from its direct parent, which passes the native constructor and size down
	// a chain of Blueprints. Link has to run afterwards.
	if (SuperClass && !HasOwnNativeCode())
	{
		ClassConstructor = SuperClass->ClassConstructor;
		NativeSize = SuperClass->NativeSize;
		NativeAlignment = SuperClass->NativeAlignment;
	}
}

void UClass::ReleaseScriptBlocksOfInstances()
{
	// Releasing a block touches only its own object, so the order does not matter.
	ForEachObjectOfClassUnordered(this, [](UObject* Object) { FObjectInternals::ReleaseScriptBlock(Object); });
}

// Places script properties in a block behind the native object, continuing where the parent's
// block ends. Take a parent block of 4 bytes aligned to 4, a new 8-byte member aligned to 8 and a
// native size of 100: the member gets offset 8, the block 16 bytes, the block's start 104 and the
// object 120.
void UClass::Link(bool bRelinkExistingProperties)
{
	FArchive ArDummy;
	const UClass* SuperClass = GetSuperClass();
	int32 BlockSize = SuperClass ? SuperClass->ScriptBlockSize : 0;
	int32 BlockAlignment = SuperClass ? SuperClass->ScriptBlockAlignment : 1;
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		FProperty* Property = static_cast<FProperty*>(Field);
		// Native properties already have their place in the C++ object, so no property is moved by
		// this; those outside the script block need nothing more.
		Property->LinkWithoutChangingOffset(ArDummy);
		if (!Property->IsInScriptBlock())
		{
			continue;
		}
		BlockSize = AlignUp(BlockSize, Property->GetMinAlignment());
		// The offset counts from the start of the block, not of the object. A child with a
		// stricter alignment may move the start of the block, from 100 to 104 for instance, and
		// inherited offsets stay valid all the same.
		Property->SetScriptBlockOffset(BlockSize);
		BlockSize += Property->GetSize();
		BlockAlignment = FMath::Max(BlockAlignment, Property->GetMinAlignment());
	}
	ScriptBlockSize = BlockSize;
	ScriptBlockAlignment = BlockAlignment;
	ScriptBlockOffset = AlignUp(NativeSize, BlockAlignment);
	MinAlignment = FMath::Max(NativeAlignment, BlockAlignment);
	PropertiesSize = AlignUp(ScriptBlockOffset + ScriptBlockSize, MinAlignment);
	++LayoutGeneration;
}

namespace
{
	/**
	 * Reads the config properties of a config class's default object from the class's ini, section
	 * "[/Script/<Module>.<Class>]"; values are property text (enums by name). A value that does not import
	 * leaves the default and warns.
	 */
	void LoadDefaultObjectConfig(const UClass* Class, UObject* DefaultObject)
	{
		const FString Filename = GConfig->GetConfigFilename(*Class->ClassConfigName.ToString());
		// The section is that of the class being set up, also for properties it inherits, so a
		// child class reads its own values for them.
		const FString Section = Class->GetPathName();
		for (TFieldIterator<FProperty> It(Class); It; ++It)
		{
			FString Value;
			if (!It->HasAnyPropertyFlags(CPF_Config) || !GConfig->GetString(*Section, *It->GetName(), Value, Filename))
			{
				continue;
			}
			if (!It->ImportText_InContainer(*Value, DefaultObject, DefaultObject, PPF_None))
			{
				UE_LOG(LogClass, Warning, TEXT("%s: the value '%s' of %s in %s is not valid; the default is kept."), *Section, *Value, *It->GetName(), *Filename);
			}
		}
	}
}

// Creates the default object beside the class, in the same outer. The config values are read after
// construction, so they override what the constructor set.
void UClass::InternalCreateDefaultObjectWrapper() const
{
	UClass* MutableThis = const_cast<UClass*>(this);
	ClassDefaultObject = NewObject<UObject>(GetOuter(), MutableThis, GetDefaultObjectName(), RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
	if (HasAnyClassFlags(CLASS_Config) && !ClassConfigName.IsNone())
	{
		LoadDefaultObjectConfig(this, ClassDefaultObject);
	}
}

void UClass::PurgeDefaultObject()
{
	if (ClassDefaultObject)
	{
		// The old default object is left to garbage collection; give up its name for the next one.
		ClassDefaultObject->Rename(*MakeUniqueObjectName(ClassDefaultObject->GetOuter(), this, FName(TEXT("TRASH_Default__") + GetName())).ToString(), nullptr,
			REN_NonTransactional | REN_DoNotDirty);
		// Without its flags the old object no longer passes for the default object, and with the
		// pointer cleared the class has none until another is created.
		ClassDefaultObject->ClearFlags(RF_ClassDefaultObject | RF_Public);
		ClassDefaultObject->MarkAsGarbage();
		ClassDefaultObject = nullptr;
	}
}

FName UClass::GetDefaultObjectName() const
{
	return FName(*(TEXT("Default__") + GetName()));
}

bool UClass::Rename(const TCHAR* InName, UObject* NewOuter, ERenameFlags Flags)
{
	const bool bRenamed = Super::Rename(InName, NewOuter, Flags);
	// A default object left behind would keep the old name and package: a package that holds the class would
	// still name the one it came from.
	if (bRenamed && ClassDefaultObject && !(Flags & REN_Test))
	{
		// The name is computed after the class has been renamed, so it follows the new one. A mere
		// test of a rename must not move anything, hence the check for REN_Test.
		ClassDefaultObject->Rename(*GetDefaultObjectName().ToString(), NewOuter, Flags);
	}
	return bRenamed;
}

// Searches from this class upwards, so an override hides the parent's function of the same name.
// With ExcludeSuper the search ends after the first class.
UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
		if (IncludeSuper == EIncludeSuperFlag::ExcludeSuper)
		{
			break;
		}
	}
	return nullptr;
}

UClass* UClass::GetAuthoritativeClass()
{
	return this;
}

bool UClass::ImplementsInterface(const UClass* SomeInterface) const
{
	// Null or a class that is not an interface gives false, even if this class derives from it.
	if (!SomeInterface || !SomeInterface->HasAnyClassFlags(CLASS_Interface))
	{
		return false;
	}
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		for (const FImplementedInterface& Implemented : Class->Interfaces)
		{
			// An interface derived from SomeInterface counts too, as do interfaces listed by a
			// parent class. Entries without a class are passed over.
			if (Implemented.Class && Implemented.Class->IsChildOf(SomeInterface))
			{
				return true;
			}
		}
	}
	return false;
}

const TCHAR* UClass::GetPrefixCPP() const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		// Both the name and the package are compared, so a class called Actor in some other
		// package does not make its children actors.
		if (Class->GetFName() == FName(TEXT("Actor")) && Class->GetOutermost()->GetFName() == FName(TEXT("/Script/Engine")))
		{
			return TEXT("A");
		}
	}
	return TEXT("U");
}

FTopLevelAssetPath UStruct::GetStructPathName() const
{
	// For the vector structure this gives the package "/Script/CoreUObject" and the name "Vector".
	return FTopLevelAssetPath(GetOutermost()->GetFName(), GetFName());
}

// A slash or a dot marks the text as a path, which names one object. Anything else is a short
// name, for which the first match in any package is taken. Neither way loads anything.
UObject* UClass::TryFindTypeSlow(UClass* TypeClass, const FString& InPathNameOrShortName, EFindFirstObjectOptions InOptions)
{
	if (InPathNameOrShortName.Contains(TEXT("/")) || InPathNameOrShortName.Contains(TEXT(".")))
	{
		return StaticFindObject(TypeClass, nullptr, *InPathNameOrShortName, EnumHasAnyFlags(InOptions, EFindFirstObjectOptions::ExactClass));
	}
	return StaticFindFirstObject(TypeClass, *InPathNameOrShortName, InOptions);
}

// --- Intrinsic structures and enumerations ----------------------------------------------------------------

UScriptStruct* UE::CoreUObject::Private::MakeIntrinsicStruct(const TCHAR* PackageName, const TCHAR* Name, ICppStructOps* Ops, void (*InitCode)(UScriptStruct*))
{
	UScriptStruct* Struct = nullptr;
	MakeIntrinsicStruct(PackageName, Name, Ops, InitCode, Struct);
	return Struct;
}

void UE::CoreUObject::Private::MakeIntrinsicStruct(const TCHAR* PackageName, const TCHAR* Name, ICppStructOps* Ops, void (*InitCode)(UScriptStruct*),
	UScriptStruct*& ReturnStruct)
{
	// Raised for the whole construction and lowered at the end, so an early return added in
	// between would leave the count wrong.
	++GClassConstructionDepth;
	UPackage* Package = CreatePackage(PackageName);
	Package->SetPackageFlags(PKG_CompiledIn);
	UScriptStruct* Struct = NewObject<UScriptStruct>(Package, UScriptStruct::StaticClass(), FName(Name),
		RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative | RF_MarkAsRootSet);
	Struct->SetCppStructOps(Ops);
	// The size is known from the C++ type before any member is registered.
	Struct->Link(false);
	// Handed out before InitCode runs, so that code which reads this reference while the members
	// are being registered finds the structure and not null.
	ReturnStruct = Struct;
	InitCode(Struct);
	// With C++ operations the size comes out the same again, but the generation is raised now that
	// the members are there.
	Struct->Link(false);
	--GClassConstructionDepth;
}

// Builds the names first and the metadata second, because metadata keys are made from the
// enumerator's name at its index. SetEnums keeps the order of the list, so Index fits both.
UEnum* UE::CoreUObject::Private::MakeIntrinsicEnum(const TCHAR* PackageName, const TCHAR* Name, const TCHAR* CppType, UEnum::ECppForm CppForm,
	std::initializer_list<FIntrinsicEnumerator> Enumerators)
{
	++GClassConstructionDepth;
	UPackage* Package = CreatePackage(PackageName);
	Package->SetPackageFlags(PKG_CompiledIn);
	UEnum* Enum = NewObject<UEnum>(Package, UEnum::StaticClass(), FName(Name), RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative | RF_MarkAsRootSet);
	TArray<TPair<FName, int64>> Names;
	for (const FIntrinsicEnumerator& Enumerator : Enumerators)
	{
		Names.Add({FName(Enumerator.Name), Enumerator.Value});
	}
	Enum->CppType = CppType;
	Enum->SetEnums(Names, CppForm);
	int32 Index = 0;
	for (const FIntrinsicEnumerator& Enumerator : Enumerators)
	{
		for (const TCHAR* MetaFlag : {Enumerator.MetaFlag, Enumerator.SecondMetaFlag})
		{
			FString Key;
			FString Value;
			// "DisplayName=Initial Only" is split into key and value. A flag without '=', such as
			// "Hidden", becomes a key with an empty value, and a null flag leaves the key empty
			// and is skipped.
			if (MetaFlag && !FString(MetaFlag).Split(TEXT("="), &Key, &Value))
			{
				Key = MetaFlag;
			}
			if (!Key.IsEmpty())
			{
				Enum->SetMetaData(*Key, *Value, Index);
			}
		}
		++Index;
	}
	--GClassConstructionDepth;
	return Enum;
}

namespace
{
	/** FGuid is written as its 32 hexadecimal digits, as the engine writes it. */
	struct FGuidStructOps final : ICppStructOps
	{
		FGuidStructOps() : ICppStructOps(sizeof(FGuid), alignof(FGuid)) {}
		void Construct(void* Dest) const override { ::new (Dest) FGuid(); }
		// A GUID owns nothing, so there is nothing to release.
		void Destruct(void* Dest) const override {}
		void Copy(void* Dest, const void* Src) const override { *static_cast<FGuid*>(Dest) = *static_cast<const FGuid*>(Src); }
		// Always decides the comparison itself, so CompareScriptStruct never goes on to the
		// members.
		bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) const override
		{
			bOutResult = *static_cast<const FGuid*>(A) == *static_cast<const FGuid*>(B);
			return true;
		}
		bool HasExportTextItem() const override { return true; }
		bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override
		{
			ValueStr += static_cast<const FGuid*>(PropertyValue)->ToString(EGuidFormats::Digits);
			return true;
		}
		bool HasImportTextItem() const override { return true; }
		bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override
		{
			const TCHAR* End = Buffer;
			// Takes in digits, hyphens and braces, so the hyphenated and braced spellings are read
			// as well as the plain one that export writes. The scan ends by itself at a ',' or ')'
			// of the surrounding text.
			while (FChar::IsHexDigit(*End) || *End == '-' || *End == '{' || *End == '}')
			{
				++End;
			}
			FGuid Parsed;
			if (!FGuid::Parse(FString(static_cast<int32>(End - Buffer), Buffer), Parsed))
			{
				return false;
			}
			*static_cast<FGuid*>(Data) = Parsed;
			// The position moves only on success; after a failure the caller still has the start
			// of the value for its message.
			Buffer = End;
			return true;
		}
	};

	UScriptStruct* MakeCoreStruct(const TCHAR* Name, ICppStructOps* Ops, void (*InitCode)(UScriptStruct*))
	{
		return MakeIntrinsicStruct(TEXT("/Script/CoreUObject"), Name, Ops, InitCode);
	}
}

using UE::CoreUObject::AddNativeProperty;

UScriptStruct* TBaseStructure<FVector>::Get()
{
	// Built on the first call and kept for the life of the process. The initializer has to work on
	// S and must not call Get() again, since entering the setup of a local static a second time is
	// undefined. The other structures below follow the same pattern.
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("Vector"), new TCppStructOps<FVector>(), [](UScriptStruct* S) {
		// STRUCT_Atomic makes ExportText write all members even if only one differs from its
		// default.
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		AddNativeProperty(S, TEXT("X"), &FVector::X, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("Category"), TEXT("Vector"));
		AddNativeProperty(S, TEXT("Y"), &FVector::Y, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("Category"), TEXT("Vector"));
		AddNativeProperty(S, TEXT("Z"), &FVector::Z, CPF_Edit | CPF_BlueprintVisible)->SetMetaData(TEXT("Category"), TEXT("Vector"));
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		S->SetMetaData(TEXT("HasNativeMake"), TEXT("/Script/Engine.KismetMathLibrary.MakeVector"));
		S->SetMetaData(TEXT("HasNativeBreak"), TEXT("/Script/Engine.KismetMathLibrary.BreakVector"));
	});
	return Struct;
}

UScriptStruct* TBaseStructure<FVector2D>::Get()
{
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("Vector2D"), new TCppStructOps<FVector2D>(), [](UScriptStruct* S) {
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		AddNativeProperty(S, TEXT("X"), &FVector2D::X, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("Y"), &FVector2D::Y, CPF_Edit | CPF_BlueprintVisible);
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		S->SetMetaData(TEXT("HasNativeMake"), TEXT("/Script/Engine.KismetMathLibrary.MakeVector2D"));
		S->SetMetaData(TEXT("HasNativeBreak"), TEXT("/Script/Engine.KismetMathLibrary.BreakVector2D"));
	});
	return Struct;
}

UScriptStruct* TBaseStructure<FRotator>::Get()
{
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("Rotator"), new TCppStructOps<FRotator>(), [](UScriptStruct* S) {
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		AddNativeProperty(S, TEXT("Pitch"), &FRotator::Pitch, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("Yaw"), &FRotator::Yaw, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("Roll"), &FRotator::Roll, CPF_Edit | CPF_BlueprintVisible);
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		S->SetMetaData(TEXT("HasNativeMake"), TEXT("/Script/Engine.KismetMathLibrary.MakeRotator"));
		S->SetMetaData(TEXT("HasNativeBreak"), TEXT("/Script/Engine.KismetMathLibrary.BreakRotator"));
	});
	return Struct;
}

UScriptStruct* TBaseStructure<FQuat>::Get()
{
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("Quat"), new TCppStructOps<FQuat>(), [](UScriptStruct* S) {
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		AddNativeProperty(S, TEXT("X"), &FQuat::X, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("Y"), &FQuat::Y, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("Z"), &FQuat::Z, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("W"), &FQuat::W, CPF_Edit | CPF_BlueprintVisible);
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		S->SetMetaData(TEXT("HasNativeMake"), TEXT("/Script/Engine.KismetMathLibrary.MakeQuat"));
		S->SetMetaData(TEXT("HasNativeBreak"), TEXT("/Script/Engine.KismetMathLibrary.BreakQuat"));
	});
	return Struct;
}

// Not immutable, unlike the vector and the quaternion, as the engine declares it.
UScriptStruct* TBaseStructure<FTransform>::Get()
{
	// Without STRUCT_Atomic a member-wise export leaves out parts equal to their defaults: a
	// transform that was only moved lists its Translation alone, but that vector in full.
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("Transform"), new TCppStructOps<FTransform>(), [](UScriptStruct* S) {
		AddNativeProperty(S, TEXT("Rotation"), &FTransform::Rotation, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("Translation"), &FTransform::Translation, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("Scale3D"), &FTransform::Scale3D, CPF_Edit | CPF_BlueprintVisible);
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		S->SetMetaData(TEXT("HasNativeMake"), TEXT("/Script/Engine.KismetMathLibrary.MakeTransform"));
		S->SetMetaData(TEXT("HasNativeBreak"), TEXT("/Script/Engine.KismetMathLibrary.BreakTransform"));
	});
	return Struct;
}

UScriptStruct* TBaseStructure<FLinearColor>::Get()
{
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("LinearColor"), new TCppStructOps<FLinearColor>(), [](UScriptStruct* S) {
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		AddNativeProperty(S, TEXT("R"), &FLinearColor::R, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("G"), &FLinearColor::G, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("B"), &FLinearColor::B, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("A"), &FLinearColor::A, CPF_Edit | CPF_BlueprintVisible);
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
	});
	return Struct;
}

UScriptStruct* TBaseStructure<FColor>::Get()
{
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("Color"), new TCppStructOps<FColor>(), [](UScriptStruct* S) {
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		// Registered as B, G, R, A, unlike the linear color's R, G, B, A, so a walk over the
		// members does not meet red first.
		AddNativeProperty(S, TEXT("B"), &FColor::B, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("G"), &FColor::G, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("R"), &FColor::R, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("A"), &FColor::A, CPF_Edit | CPF_BlueprintVisible);
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
	});
	return Struct;
}

UScriptStruct* TBaseStructure<FIntPoint>::Get()
{
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("IntPoint"), new TCppStructOps<FIntPoint>(), [](UScriptStruct* S) {
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		AddNativeProperty(S, TEXT("X"), &FIntPoint::X, CPF_Edit | CPF_BlueprintVisible);
		AddNativeProperty(S, TEXT("Y"), &FIntPoint::Y, CPF_Edit | CPF_BlueprintVisible);
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
	});
	return Struct;
}

UScriptStruct* TBaseStructure<FGuid>::Get()
{
	// The text form comes from FGuidStructOps, not from the members. These are registered without
	// edit or Blueprint flags, unlike those of the vector.
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("Guid"), new FGuidStructOps(), [](UScriptStruct* S) {
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		AddNativeProperty(S, TEXT("A"), &FGuid::A);
		AddNativeProperty(S, TEXT("B"), &FGuid::B);
		AddNativeProperty(S, TEXT("C"), &FGuid::C);
		AddNativeProperty(S, TEXT("D"), &FGuid::D);
	});
	return Struct;
}

// The date and the time span keep their ticks out of reflection; Blueprints take them apart with the math
// library's make and break functions.
UScriptStruct* TBaseStructure<FDateTime>::Get()
{
	// With no member registered, comparing and writing depend entirely on the C++ operations; a
	// walk over the members would find nothing to compare and would write "()".
	static UScriptStruct* Struct = MakeCoreStruct(TEXT("DateTime"), new TCppStructOps<FDateTime>(), [](UScriptStruct* S) {
		S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
		S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		S->SetMetaData(TEXT("HasNativeMake"), TEXT("/Script/Engine.KismetMathLibrary.MakeDateTime"));
		S->SetMetaData(TEXT("HasNativeBreak"), TEXT("/Script/Engine.KismetMathLibrary.BreakDateTime"));
	});
	return Struct;
}

namespace
{
	UScriptStruct* TimespanStruct()
	{
		static UScriptStruct* Struct = MakeCoreStruct(TEXT("Timespan"), new TCppStructOps<FTimespan>(), [](UScriptStruct* S) {
			S->StructFlags = EStructFlags(S->StructFlags | STRUCT_Immutable | STRUCT_Atomic);
			S->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
			S->SetMetaData(TEXT("HasNativeMake"), TEXT("/Script/Engine.KismetMathLibrary.MakeTimespan"));
			S->SetMetaData(TEXT("HasNativeBreak"), TEXT("/Script/Engine.KismetMathLibrary.BreakTimespan"));
		});
		return Struct;
	}
}

// Asks for each structure once, so that it can be found by name even if no C++ code has used it. A
// new core structure has to be added to this list. Only one object can be returned, the rest are
// built on the way.
static FDeferredRegistration GRegisterCoreStructs([]() -> UObject* {
	TBaseStructure<FVector>::Get();
	TBaseStructure<FVector2D>::Get();
	TBaseStructure<FRotator>::Get();
	TBaseStructure<FQuat>::Get();
	TBaseStructure<FTransform>::Get();
	TBaseStructure<FLinearColor>::Get();
	TBaseStructure<FColor>::Get();
	TBaseStructure<FIntPoint>::Get();
	TBaseStructure<FDateTime>::Get();
	TimespanStruct();
	return TBaseStructure<FGuid>::Get();
});

template <>
UEnum* StaticEnum<EAxis::Type>()
{
	static UEnum* Enum = []()
	{
		// Being namespaced, the entries become "EAxis::None" to "EAxis::Z". They share no prefix
		// with an underscore, so SetEnums adds "EAxis::EAxis_MAX" with the value 4.
		UEnum* Made = UE::CoreUObject::Private::MakeIntrinsicEnum(TEXT("/Script/CoreUObject"), TEXT("EAxis"), TEXT("EAxis::Type"), UEnum::ECppForm::Namespaced,
			{{TEXT("None"), 0}, {TEXT("X"), 1}, {TEXT("Y"), 2}, {TEXT("Z"), 3}});
		Made->SetMetaData(TEXT("BlueprintType"), TEXT("true"));
		return Made;
	}();
	return Enum;
}
static FDeferredRegistration GRegisterAxisEnum([]() -> UObject* { return StaticEnum<EAxis::Type>(); });

#include "UObject/CoreNetTypes.h"

// The names share the prefix COND, so SetEnums looks for COND_MAX, finds COND_Max at 17 and adds
// no entry.
IMPLEMENT_INTRINSIC_ENUM(ELifetimeCondition, TEXT("/Script/CoreUObject"), "ELifetimeCondition", UEnum::ECppForm::Regular,
	{{TEXT("COND_None"), 0, TEXT("DisplayName=None")}, {TEXT("COND_InitialOnly"), 1, TEXT("DisplayName=Initial Only")},
		{TEXT("COND_OwnerOnly"), 2, TEXT("DisplayName=Owner Only")}, {TEXT("COND_SkipOwner"), 3, TEXT("DisplayName=Skip Owner")},
		{TEXT("COND_SimulatedOnly"), 4, TEXT("DisplayName=Simulated Only")}, {TEXT("COND_AutonomousOnly"), 5, TEXT("DisplayName=Autonomous Only")},
		{TEXT("COND_SimulatedOrPhysics"), 6, TEXT("DisplayName=Simulated Or Physics")},
		{TEXT("COND_InitialOrOwner"), 7, TEXT("DisplayName=Initial Or Owner")}, {TEXT("COND_Custom"), 8, TEXT("DisplayName=Custom")},
		{TEXT("COND_ReplayOrOwner"), 9, TEXT("DisplayName=Replay Or Owner")}, {TEXT("COND_ReplayOnly"), 10, TEXT("DisplayName=Replay Only")},
		{TEXT("COND_SimulatedOnlyNoReplay"), 11, TEXT("DisplayName=Simulated Only No Replay")},
		{TEXT("COND_SimulatedOrPhysicsNoReplay"), 12, TEXT("DisplayName=Simulated Or Physics No Replay")},
		{TEXT("COND_SkipReplay"), 13, TEXT("DisplayName=Skip Replay")}, {TEXT("COND_Dynamic"), 14, TEXT("Hidden")},
		{TEXT("COND_Never"), 15, TEXT("Hidden")}, {TEXT("COND_NetGroup"), 16, TEXT("Hidden")}, {TEXT("COND_Max"), 17, TEXT("Hidden")}})

void UClass::ExportCustomProperties(FOutputDevice& Out, uint32 Indent)
{
	// A class without a parent writes no line, and import then leaves its parent as it is.
	if (const UClass* Super = GetSuperClass())
	{
		Out.Logf(TEXT("%sCustomProperties SuperStruct %s\n"), *FString::ChrN(static_cast<int32>(Indent), ' '), *Super->GetPathName());
	}
}

void UClass::ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn)
{
	TArray<FString> Lines;
	FString(SourceText).ParseIntoArrayLines(Lines);
	for (const FString& Line : Lines)
	{
		FString Path = Line.TrimStartAndEnd();
		if (!Path.RemoveFromStart(TEXT("CustomProperties SuperStruct "), ESearchCase::CaseSensitive))
		{
			continue;
		}
		Path.TrimStartAndEndInline();
		// A parent made by another Blueprint lives in that Blueprint's package, loaded on demand.
		UClass* Super = FindObject<UClass>(nullptr, *Path);
		// Script packages are compiled in, so a native parent that is not in memory cannot be
		// loaded from disk and no attempt is made.
		if (!Super && !FPackageName::IsScriptPackage(Path))
		{
			Super = StaticLoadClass(UObject::StaticClass(), nullptr, *Path);
		}
		// A parent that is this class or derives from it would close the chain into a loop, and
		// every walk up the parents would run forever. The class then keeps the parent it has.
		// After a change the class needs a new Link.
		if (Super && !Super->IsChildOf(this))
		{
			SetSuperStruct(Super);
		}
		else
		{
			UE_LOG(LogClass, Warning, TEXT("%s: unknown super class %s"), *GetPathName(), *Path);
		}
	}
}

FObjectInstancingGraph::FObjectInstancingGraph(bool bDisableInstancing)
{
}
