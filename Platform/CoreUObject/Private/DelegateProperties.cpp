// Script delegates and the delegate property kinds: single-cast, multicast inline and multicast sparse.

#include "CoreUObjectPrivate.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SparseDelegate.h"
#include "UObject/UnrealType.h"

using namespace UE::CoreUObject::Private;

// --- FScriptDelegate ----------------------------------------------------------------------------------------

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	// Nothing is checked here: the function is stored by name and looked up on the object when
	// IsBound asks, so a name the object lacks is accepted and simply reads as unbound.
	Object = InObject;
	FunctionName = InFunctionName;
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = NAME_None;
}

bool FScriptDelegate::IsBound() const
{
	// All three must hold at the time of the call: the object is still there, a name is set, and
	// the object has a function of that name. The answer can therefore change without the delegate
	// being touched.
	const UObject* Bound = Object.Get();
	return Bound && !FunctionName.IsNone() && Bound->FindFunction(FunctionName) != nullptr;
}

bool FScriptDelegate::IsBoundToObject(const void* InUserObject) const
{
	// The null test comes first because an empty delegate also yields a null object, which would
	// otherwise compare equal to a null argument.
	return InUserObject && Object.Get() == InUserObject;
}

FString FScriptDelegate::ToString() const
{
	const UObject* Bound = Object.Get();
	return (Bound ? Bound->GetName() : FString(TEXT("(null)"))) + TEXT(".") + FunctionName.ToString();
}

// --- FMulticastScriptDelegate -------------------------------------------------------------------------------

bool FMulticastScriptDelegate::IsBound() const
{
	// One working entry is enough; the list may also hold entries that are not bound, so a
	// non-empty list does not mean true.
	return InvocationList.ContainsByPredicate([](const FScriptDelegate& Entry) { return Entry.IsBound(); });
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& InDelegate) const
{
	return InvocationList.Contains(InDelegate);
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	// Matches on the stored object and name alone, without asking whether the function exists.
	// CompactInvocationList uses GetUObject instead, so the two may disagree about an object that
	// is on its way out.
	return InvocationList.ContainsByPredicate([InObject, InFunctionName](const FScriptDelegate& Entry) {
		return Entry.GetUObjectEvenIfUnreachable() == InObject && Entry.GetFunctionName() == InFunctionName;
	});
}

void FMulticastScriptDelegate::Add(const FScriptDelegate& InDelegate)
{
	// Entries whose object is gone are dropped on each change to the list. The test below then
	// keeps the list free of duplicates, so binding the same object and function twice calls for a
	// single entry.
	CompactInvocationList();
	if (!InvocationList.Contains(InDelegate))
	{
		InvocationList.Add(InDelegate);
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& InDelegate)
{
	InvocationList.Remove(InDelegate);
	CompactInvocationList();
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	InvocationList.RemoveAll([InObject, InFunctionName](const FScriptDelegate& Entry) {
		return Entry.GetUObjectEvenIfUnreachable() == InObject && Entry.GetFunctionName() == InFunctionName;
	});
	CompactInvocationList();
}

void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
	InvocationList.RemoveAll([Object](const FScriptDelegate& Entry) { return Entry.GetUObjectEvenIfUnreachable() == Object; });
	CompactInvocationList();
}

// An object bound through several functions is listed once, at the place of its first entry;
// entries whose object is gone are left out.
TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Entry : InvocationList)
	{
		if (UObject* Object = Entry.GetUObject())
		{
			Objects.AddUnique(Object);
		}
	}
	return Objects;
}

void FMulticastScriptDelegate::CompactInvocationList()
{
	// Only the object decides. An entry with a live object but a function name that no longer
	// resolves stays in the list, which is why ExportTextItem tests IsBound for itself.
	InvocationList.RemoveAll([](const FScriptDelegate& Entry) { return Entry.GetUObject() == nullptr; });
}

// --- FSparseDelegateStorage ---------------------------------------------------------------------------------

namespace
{
	// Keyed by the address of the sparse delegate, which itself holds just a flag. A list
	// therefore belongs to one memory location and does not follow a delegate whose bytes are
	// copied elsewhere.
	TMap<const FSparseDelegate*, FMulticastScriptDelegate>& SparseDelegateLists()
	{
		static TMap<const FSparseDelegate*, FMulticastScriptDelegate> Lists;
		return Lists;
	}
}

FMulticastScriptDelegate* FSparseDelegateStorage::GetMulticastDelegate(const FSparseDelegate* Delegate)
{
	// The pointer leads into the map and may dangle once another delegate's list is added or
	// removed; copy the list before changing the storage.
	return SparseDelegateLists().Find(Delegate);
}

void FSparseDelegateStorage::SetMulticastDelegate(FSparseDelegate* Delegate, const FMulticastScriptDelegate& MulticastDelegate)
{
	// An empty list is not stored, so the flag and the map agree: bIsBound is set together with a
	// non-empty list and reset together with its removal. GetMulticastDelegate of the sparse
	// property relies on this to skip the lookup.
	if (MulticastDelegate.GetInvocationList().IsEmpty())
	{
		Clear(Delegate);
		return;
	}
	// Replaces any list already kept for this delegate rather than merging with it.
	SparseDelegateLists().Add(Delegate, MulticastDelegate);
	Delegate->bIsBound = true;
}

void FSparseDelegateStorage::Clear(FSparseDelegate* Delegate)
{
	SparseDelegateLists().Remove(Delegate);
	Delegate->bIsBound = false;
}

// --- Text of one delegate -----------------------------------------------------------------------------------

namespace
{
	void DelegateTextAppend(FString& ValueStr, const FScriptDelegate& Delegate)
	{
		ValueStr += Delegate.ToString();
	}

	/** The function parameters that a bound function must match: count, kinds and direction. */
	bool DelegateTextMatchesSignature(const UFunction* Function, const UFunction* Signature)
	{
		TArray<const FProperty*> FunctionParams;
		TArray<const FProperty*> SignatureParams;
		// Iteration ends at the first property without CPF_Parm, which relies on parameters coming
		// before a function's local variables. A return value carries the flag too and so counts
		// as a parameter.
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			FunctionParams.Add(*It);
		}
		for (TFieldIterator<FProperty> It(Signature); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			SignatureParams.Add(*It);
		}
		if (FunctionParams.Num() != SignatureParams.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < FunctionParams.Num(); ++Index)
		{
			// The comparison is of property kinds, not of what they refer to: two object
			// parameters fit each other even when they name different object classes.
			if (FunctionParams[Index]->GetClass() != SignatureParams[Index]->GetClass()
				|| FunctionParams[Index]->HasAnyPropertyFlags(CPF_OutParm) != SignatureParams[Index]->HasAnyPropertyFlags(CPF_OutParm))
			{
				return false;
			}
		}
		return true;
	}

	/**
	 * Reads "ObjectName.FunctionName" (or a bare function name of Parent) into OutDelegate. The object is a class
	 * (its default object stands for it) or any object of that name; the function must fit the signature.
	 * Returns the text after the delegate, or null with the reason in ErrorText.
	 */
	const TCHAR* DelegateTextImport(FScriptDelegate& OutDelegate, const UFunction* Signature, const TCHAR* Buffer, UObject* Parent, FOutputDevice* ErrorText)
	{
		// For "Door.OnOpen,Lamp.OnToggle)" the first scan stops at the dot and the second at the
		// comma. The cursor returned rests on that comma, which is left for the caller to consume.
		Buffer = SkipWhitespace(Buffer);
		const TCHAR* Start = Buffer;
		while (*Buffer && *Buffer != '.' && *Buffer != ')' && *Buffer != ',')
		{
			++Buffer;
		}
		const FString ObjectName(static_cast<int32>(Buffer - Start), Start);
		FString FunctionName;
		UObject* Object = nullptr;
		UClass* Class = nullptr;
		if (*Buffer == '.')
		{
			Start = ++Buffer;
			while (*Buffer && *Buffer != ')' && *Buffer != ',' && !FChar::IsWhitespace(*Buffer))
			{
				++Buffer;
			}
			FunctionName = FString(static_cast<int32>(Buffer - Start), Start);
			if (!ObjectName.Equals(TEXT("(null)"), ESearchCase::IgnoreCase))
			{
				// Classes are searched first, so a class wins over another object of the same
				// name. Its default object is then what gets bound.
				if (UObject* Found = StaticFindFirstObject(UClass::StaticClass(), *ObjectName))
				{
					Class = static_cast<UClass*>(Found);
					Object = Class->GetDefaultObject();
				}
				else if ((Object = StaticFindFirstObject(UObject::StaticClass(), *ObjectName)) != nullptr)
				{
					Class = Object->GetClass();
				}
			}
		}
		else
		{
			// Without a dot the text read so far was the function's name, and it is looked up on
			// the owner. A null owner leaves Class null and ends in the error below.
			FunctionName = ObjectName;
			Object = Parent;
			Class = Parent ? Parent->GetClass() : nullptr;
		}
		// An unknown object, a missing owner, an empty name and an unknown function all end up as
		// a null Function, so one message covers them.
		UFunction* Function = Class && !FunctionName.IsEmpty() ? Class->FindFunctionByName(FName(*FunctionName)) : nullptr;
		if (!Function)
		{
			ErrorText->Logf(TEXT("Unable to find delegate function %s in object %s (found class: %s)"), *FunctionName, *ObjectName, *GetNameSafe(Class));
			return nullptr;
		}
		// A property without a signature function accepts any function that was found.
		if (Signature && !DelegateTextMatchesSignature(Function, Signature))
		{
			ErrorText->Logf(TEXT("Function %s does not match param types with delegate signature %s"), *Function->GetName(), *Signature->GetName());
			return nullptr;
		}
		// OutDelegate is first written here, after the last check, so a failed import leaves it as
		// it was.
		OutDelegate.BindUFunction(Object, Function->GetFName());
		return Buffer;
	}
}

// --- FDelegateProperty --------------------------------------------------------------------------------------

bool FDelegateProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FScriptDelegate& ValueA = *static_cast<const FScriptDelegate*>(A);
	// A null B stands for the default value, an empty delegate. A delegate that lost its object
	// but still has a function name does not count as default.
	return B ? ValueA == *static_cast<const FScriptDelegate*>(B) : !ValueA.GetUObject() && ValueA.GetFunctionName().IsNone();
}

FString FDelegateProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	FString Name = SignatureFunction ? SignatureFunction->GetName() : FString(TEXT("Delegate"));
	// A signature named "OnHit__DelegateSignature" gives the type name "FOnHit".
	Name.RemoveFromEnd(HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX);
	return TEXT("F") + Name;
}

bool FDelegateProperty::SameType(const FProperty* Other) const
{
	// The base comparison has to come first: it establishes that Other is of the same property
	// kind, which the cast depends on.
	return FProperty::SameType(Other) && static_cast<const FDelegateProperty*>(Other)->SignatureFunction == SignatureFunction;
}

void FDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	DelegateTextAppend(ValueStr, *static_cast<const FScriptDelegate*>(PropertyValue));
}

const TCHAR* FDelegateProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	// Parsed into a local so that Data keeps its old binding when the text is refused.
	FScriptDelegate Imported;
	const TCHAR* End = DelegateTextImport(Imported, SignatureFunction, Buffer, OwnerObject, ErrorText);
	if (End)
	{
		*static_cast<FScriptDelegate*>(Data) = Imported;
	}
	return End;
}

// --- FMulticastDelegateProperty -----------------------------------------------------------------------------

void* FMulticastDelegateProperty::ValueAddress(UObject* Parent, void* PropertyValue) const
{
	// An explicit value address takes precedence over Parent, from which the address is worked out
	// by the property's offset. With neither the result is null, which the callers stop with a
	// check.
	return PropertyValue ? PropertyValue : (Parent ? ContainerPtrToValuePtr<void>(Parent) : nullptr);
}

void FMulticastDelegateProperty::AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent, void* PropertyValue) const
{
	void* Value = ValueAddress(Parent, PropertyValue);
	check(Value);
	const FMulticastScriptDelegate* Existing = GetMulticastDelegate(Value);
	// Works on a copy and writes the whole list back, because the subclass decides where lists
	// live: a sparse one may have none yet, and storing it can move the map that Existing points
	// into.
	FMulticastScriptDelegate List = Existing ? *Existing : FMulticastScriptDelegate();
	List.Add(ScriptDelegate);
	SetMulticastDelegate(Value, List);
}

void FMulticastDelegateProperty::RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent, void* PropertyValue) const
{
	void* Value = ValueAddress(Parent, PropertyValue);
	check(Value);
	// With no list there is nothing to remove. If the last entry goes, the empty list is still
	// written back, which for a sparse delegate erases its map entry and resets its flag.
	if (const FMulticastScriptDelegate* Existing = GetMulticastDelegate(Value))
	{
		FMulticastScriptDelegate List = *Existing;
		List.Remove(ScriptDelegate);
		SetMulticastDelegate(Value, List);
	}
}

void FMulticastDelegateProperty::ClearDelegate(UObject* Parent, void* PropertyValue) const
{
	void* Value = ValueAddress(Parent, PropertyValue);
	check(Value);
	SetMulticastDelegate(Value, FMulticastScriptDelegate());
}

bool FMulticastDelegateProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FMulticastScriptDelegate* ListA = GetMulticastDelegate(A);
	const FMulticastScriptDelegate* ListB = B ? GetMulticastDelegate(B) : nullptr;
	const int32 CountA = ListA ? ListA->GetInvocationList().Num() : 0;
	const int32 CountB = ListB ? ListB->GetInvocationList().Num() : 0;
	// A missing list equals an empty one, so an unbound sparse delegate matches a default. Equal
	// counts above zero also guarantee that both pointers are valid before they are dereferenced.
	return CountA == CountB && (CountA == 0 || *ListA == *ListB);
}

FString FMulticastDelegateProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	FString Name = SignatureFunction ? SignatureFunction->GetName() : FString(TEXT("MulticastDelegate"));
	Name.RemoveFromEnd(HEADER_GENERATED_DELEGATE_SIGNATURE_SUFFIX);
	return TEXT("F") + Name;
}

bool FMulticastDelegateProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FMulticastDelegateProperty*>(Other)->SignatureFunction == SignatureFunction;
}

void FMulticastDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	ValueStr += TEXT("(");
	bool bFirst = true;
	if (const FMulticastScriptDelegate* List = GetMulticastDelegate(PropertyValue))
	{
		for (const FScriptDelegate& Entry : List->GetInvocationList())
		{
			// Unbound entries are skipped, so bFirst rather than the index decides on the comma.
			// Two bound entries give "(Door.OnOpen,Lamp.OnToggle)", and none gives "()".
			if (Entry.IsBound())
			{
				ValueStr += bFirst ? TEXT("") : TEXT(",");
				bFirst = false;
				DelegateTextAppend(ValueStr, Entry);
			}
		}
	}
	ValueStr += TEXT(")");
}

const TCHAR* FMulticastDelegateProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	// A multicast value is always parenthesised, so a bare function name cannot replace a bound list by accident.
	if (*Buffer != '(')
	{
		ErrorText->Logf(TEXT("%s: a multicast delegate value starts with '(': %s"), *GetName(), Buffer);
		return nullptr;
	}
	Buffer = SkipWhitespace(Buffer + 1);
	FMulticastScriptDelegate Imported;
	// "()" skips the loop and imports an empty list, which clears the value.
	if (*Buffer != ')')
	{
		for (;;)
		{
			FScriptDelegate Entry;
			Buffer = DelegateTextImport(Entry, SignatureFunction, Buffer, OwnerObject, ErrorText);
			if (!Buffer)
			{
				return nullptr;
			}
			// Add drops duplicates, so a pair written twice in the text is bound once.
			Imported.Add(Entry);
			Buffer = SkipWhitespace(Buffer);
			if (*Buffer != ',')
			{
				break;
			}
			// A comma promises another delegate: in "(Door.OnOpen,)" the next round reads an empty
			// function name and the import fails.
			++Buffer;
		}
	}
	if (*Buffer != ')')
	{
		ErrorText->Logf(TEXT("%s: missing ')' after the delegate list"), *GetName());
		return nullptr;
	}
	// The value is replaced only after the closing parenthesis has been seen; an error in any
	// entry leaves the old list whole.
	SetMulticastDelegate(Data, Imported);
	return Buffer + 1;
}

// --- FMulticastSparseDelegateProperty -----------------------------------------------------------------------

const FMulticastScriptDelegate* FMulticastSparseDelegateProperty::GetMulticastDelegate(const void* PropertyValue) const
{
	const FSparseDelegate* Sparse = static_cast<const FSparseDelegate*>(PropertyValue);
	// The flag in the delegate spares the map lookup for the unbound case.
	return Sparse->IsBound() ? FSparseDelegateStorage::GetMulticastDelegate(Sparse) : nullptr;
}

void FMulticastSparseDelegateProperty::SetMulticastDelegate(void* PropertyValue, const FMulticastScriptDelegate& ScriptDelegate) const
{
	FSparseDelegateStorage::SetMulticastDelegate(static_cast<FSparseDelegate*>(PropertyValue), ScriptDelegate);
}

void FMulticastSparseDelegateProperty::CopyValueInternal(void* Dest, const void* Src) const
{
	// Copying the bytes would carry over the flag but not the list, which is stored under the
	// address of Src.
	const FMulticastScriptDelegate* Source = GetMulticastDelegate(Src);
	// Because the other arm is a temporary, the conditional yields a copy of the list, not a
	// reference into the map. Storing it under Dest may thus move the map's elements without harm.
	// An unbound source clears Dest.
	SetMulticastDelegate(Dest, Source ? *Source : FMulticastScriptDelegate());
}
