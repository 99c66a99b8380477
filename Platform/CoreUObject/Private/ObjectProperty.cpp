/*
 * Stores, compares, prints and parses object references held by reflected properties: strong,
 * class, weak, soft and interface ones. Strong and weak values go to text through
 * AppendExportPath, which picks a relative or full path. They come back through
 * ImportObjectReference, which cuts one reference out of the text, splits it into class and path,
 * and searches memory before loading. Soft values keep a path in FSoftObjectPath, so reading or
 * writing their text needs no loaded object. Importers return the position after the reference, or
 * null after logging an error, and write the value once parsing has succeeded.
 */
#include "CoreUObjectPrivate.h"
#include "UObject/ObjectRedirector.h"
#include "Misc/PackageName.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"

using namespace UE::CoreUObject::Private;

namespace
{
	/** Object paths hold no quotes, so delimited text only wraps them in double quotes, as the engine does. */
	/**
	 * What copied text names an object relative to: the object that holds the property when the object is inside it,
	 * else the exported set's scope (or that scope's outer, whose other objects may be copied with it). Null for a full
	 * path: an object outside them, or text that is not copied.
	 */
	const UObject* ExportStopOuter(const UObject* Object, const UObject* Parent, int32 PortFlags, const UObject* ExportRootScope)
	{
		// Without this flag the text must make sense anywhere, so the null result makes the caller
		// write a full path.
		if (!(PortFlags & PPF_ExportsNotFullyQualified))
		{
			return nullptr;
		}
		// An explicit scope wins over the package of Parent. With neither given this is null, the
		// checks below are skipped and the result is null too.
		const UObject* StopOuter = (ExportRootScope || !Parent) ? ExportRootScope : Parent->GetOutermost();
		if (StopOuter && !Object->IsIn(StopOuter))
		{
			// One step outward admits siblings of the scope: with a graph as scope, a node of
			// another graph in the same outer is still written relative to that outer. A package
			// has no outer, so an object outside it ends with a full path.
			StopOuter = StopOuter->GetOuter();
			if (!StopOuter || !Object->IsIn(StopOuter))
			{
				return nullptr;
			}
		}
		// The nearest holder gives the shortest path. For an object Node_1 directly inside Parent,
		// the caller writes just Node_1 between the single quotes.
		return Parent && Object->IsIn(Parent) ? Parent : StopOuter;
	}

	// Appends one reference and leaves the text already in ValueStr alone. With the default Parent
	// and scope the path is always a full one.
	void AppendExportPath(FString& ValueStr, const UObject* Object, int32 PortFlags, const UObject* Parent = nullptr, const UObject* ExportRootScope = nullptr)
	{
		if (!Object)
		{
			// None is written bare even when PPF_Delimited asks for quotes; the readers compare it
			// without regard to case.
			ValueStr += TEXT("None");
			return;
		}
		if (const UObject* StopOuter = ExportStopOuter(Object, Parent, PortFlags, ExportRootScope))
		{
			// The relative path is built directly instead of through FExportTextCache, since it
			// depends on StopOuter and not on the object alone.
			const FString ExportPath = Object->GetClass()->GetPathName() + TEXT("'") + Object->GetPathName(StopOuter) + TEXT("'");
			ValueStr += (PortFlags & PPF_Delimited) ? TEXT("\"") + ExportPath + TEXT("\"") : ExportPath;
			return;
		}
		// GetExportPath's text, appended in its parts (through a save's cache of path names): a graph's save writes a
		// reference for every node and pin, a widget tree's for every widget and slot.
		const bool bQuoted = (PortFlags & PPF_Delimited) != 0;
		if (bQuoted)
		{
			ValueStr += TEXT('"');
		}
		FExportTextCache::AppendClassPathName(ValueStr, Object->GetClass());
		ValueStr += TEXT('\'');
		FExportTextCache::AppendPathName(ValueStr, Object);
		ValueStr += TEXT('\'');
		if (bQuoted)
		{
			ValueStr += TEXT('"');
		}
	}

	/**
	 * Reads an object reference: a quoted string, or text up to a ',' or ')' or white space outside
	 * single quotes ("/Script/Engine.StaticMesh'/Game/Cube.Cube'").
	 */
	const TCHAR* ReadObjectReferenceText(const TCHAR* Buffer, FString& OutText)
	{
		// A leading double quote hands the whole job to ReadQuotedString. Its null result, for a
		// string that is not closed, is the one way this function returns null.
		if (*Buffer == '"')
		{
			return ReadQuotedString(Buffer, OutText);
		}
		const TCHAR* Start = Buffer;
		bool bInQuotes = false;
		// In "/Script/Engine.StaticMesh'/Game/Cube.Cube',Y=2" the scan stops at the comma after
		// the closing single quote, so the caller continues with ",Y=2". A single quote that is
		// never closed makes the scan run to the end of the text. Text that starts with a
		// delimiter gives an empty reference.
		while (*Buffer)
		{
			if (*Buffer == '\'')
			{
				bInQuotes = !bInQuotes;
			}
			else if (!bInQuotes && (*Buffer == ',' || *Buffer == ')' || FChar::IsWhitespace(*Buffer)))
			{
				break;
			}
			++Buffer;
		}
		OutText = FString(static_cast<int32>(Buffer - Start), Start);
		return Buffer;
	}

	/** Splits a reference in any quoting the engine reads into its class and object path; plain text is all path. */
	void SplitExportText(const FString& Text, FString& OutClassName, FString& OutPath)
	{
		// Cleared first so that a name left from an earlier use cannot pass for the class of plain
		// text, which has none.
		OutClassName.Reset();
		if (!FPackageName::ParseExportTextPath(Text, &OutClassName, &OutPath))
		{
			OutPath = FPackageName::ExportTextPathToObjectPath(Text);
		}
	}
}

// --- Base of object references ----------------------------------------------------------------------------

FObjectPropertyBase::FObjectPropertyBase(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	int32 InElementSize, UClass* InPropertyClass)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InElementSize), PropertyClass(InPropertyClass)
{
}

// The base comparison has to come first: it establishes that Other is of the same kind of
// property, and the cast on the right relies on that.
bool FObjectPropertyBase::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FObjectPropertyBase*>(Other)->PropertyClass == PropertyClass;
}

// Turns the container and array index into a value address, then lets the virtual getter read
// whichever storage the property kind uses.
UObject* FObjectPropertyBase::GetObjectPropertyValue_InContainer(const void* ContainerAddress, int32 ArrayIndex) const
{
	return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(ContainerAddress, ArrayIndex));
}

// The checked way to write a reference. Importers and remappers of strong and weak properties come
// through here, so none of them can put null in a non-nullable property; they get no failure back
// when the value is kept.
void FObjectPropertyBase::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	// A property that may never be null keeps what it holds; the engine says so only in a verbose line.
	if (!Value && HasAnyPropertyFlags(CPF_NonNullable))
	{
		UE_LOG(LogProperty, Verbose, TEXT("Null not set on the non-nullable property %s"), *GetFullName());
		return;
	}
	SetObjectPropertyValueUnchecked(PropertyValueAddress, Value);
}

// Goes through the checked setter, so the rule for non-nullable properties holds for container
// writes as well.
void FObjectPropertyBase::SetObjectPropertyValue_InContainer(void* ContainerAddress, UObject* Value, int32 ArrayIndex) const
{
	SetObjectPropertyValue(ContainerPtrToValuePtr<void>(ContainerAddress, ArrayIndex), Value);
}

// Gives the full, unquoted form, such as /Script/Engine.StaticMesh'/Game/Cube.Cube', or None for
// null. AppendExportPath has to keep producing the same text for its full paths.
FString FObjectPropertyBase::GetExportPath(const UObject* Object)
{
	if (!Object)
	{
		return TEXT("None");
	}
	return Object->GetClass()->GetPathName() + TEXT("'") + Object->GetPathName() + TEXT("'");
}

namespace
{
	/**
	 * The object a reference names, split into the class name and path it was written with, as FindImportedObject
	 * finds it; the readers that split the reference themselves pass their split on instead of splitting it again.
	 */
	UObject* FindObjectAtImportedPath(UObject* OwnerObject, UClass* ObjectClass, UClass* RequiredMetaClass, const FString& ClassName, const FString& Path)
	{
		// Null here means no object was named, while null further down means the search failed.
		// Callers that must tell these apart test the path themselves before calling.
		if (Path.IsEmpty() || Path.Equals(TEXT("None"), ESearchCase::IgnoreCase))
		{
			return nullptr;
		}
		// A path that is not a full one names an object relative to the owner or one of its outers, as copied
		// text writes references to the objects it holds ("MaterialGraphNode_1.MaterialExpressionAdd_0").
		UObject* Found = nullptr;
		if (!Path.StartsWith(TEXT("/")))
		{
			// The search runs from the owner outwards, so when two scopes hold an object of the
			// same name, the one nearest the owner wins.
			for (UObject* Scope = OwnerObject; Scope && !Found; Scope = Scope->GetOuter())
			{
				Found = StaticFindObject(ObjectClass, Scope, *Path);
			}
		}
		if (!Found)
		{
			// The first search for a full path, and the last try for a relative one that no scope
			// could resolve.
			Found = StaticFindObject(ObjectClass, nullptr, *Path);
		}
		// Loading is the last resort and needs a full path, because a relative name does not say
		// which package to load. The flags keep a missing asset quiet; callers that want an error
		// log their own.
		if (!Found && Path.StartsWith(TEXT("/")))
		{
			Found = StaticLoadObject(ObjectClass, nullptr, *Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
		}
		// A reference to a renamed object finds the redirector left at its old path (or the first of a chain that
		// renames one after another left) and, as the linker does, follows it, unless a redirector itself is named.
		if (Found && Found->IsA(UObjectRedirector::StaticClass()) && ObjectClass != UObjectRedirector::StaticClass()
			&& FPackageName::ObjectPathToObjectName(ClassName) != UObjectRedirector::StaticClass()->GetName())
		{
			// A chain that loops or leads nowhere gives null, which the next line has to allow
			// for.
			Found = UE::CoreUObject::Private::ResolveRedirectorChain(Found);
			// The class is checked again because the searches above matched the redirector, and
			// its destination may be of another class.
			Found = Found && (!ObjectClass || Found->IsA(ObjectClass)) ? Found : nullptr;
		}
		// For class references the object must itself be a class and derive from the required one.
		// IsA runs before the cast, which would be invalid on an ordinary object. A null
		// RequiredMetaClass skips the test.
		if (Found && RequiredMetaClass && !(Found->IsA(UClass::StaticClass()) && static_cast<UClass*>(Found)->IsChildOf(RequiredMetaClass)))
		{
			return nullptr;
		}
		return Found;
	}
}

// Takes Text as one whole reference: unlike ImportObjectReference it does not look for a
// delimiter, so the caller must have cut the text already. It logs nothing, and null stands both
// for None and for an object that was not found.
UObject* FObjectPropertyBase::FindImportedObject(const FProperty* Property, UObject* OwnerObject, UClass* ObjectClass, UClass* RequiredMetaClass,
	const TCHAR* Text, uint32 PortFlags)
{
	FString ClassName;
	FString Path;
	SplitExportText(FString(Text), ClassName, Path);
	return FindObjectAtImportedPath(OwnerObject, ObjectClass, RequiredMetaClass, ClassName, Path);
}

// Shared by the strong, class and weak importers. Returns the position after the reference, or
// null after logging. An empty reference or None succeeds with a null object, so callers must
// judge success by the returned position and not by OutObject, which is left untouched on failure.
const TCHAR* FObjectPropertyBase::ImportObjectReference(const TCHAR* Buffer, UObject*& OutObject, UObject* OwnerObject, FOutputDevice* ErrorText,
	UClass* RequiredMetaClass) const
{
	FString Text;
	const TCHAR* End = ReadObjectReferenceText(Buffer, Text);
	if (!End)
	{
		ErrorText->Logf(TEXT("%s: Unterminated object reference: %s"), *GetName(), Buffer);
		return nullptr;
	}
	// Most references are none: that text names no class or quoted path, and splitting it would give it back as it is.
	if (Text.IsEmpty() || Text.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		OutObject = nullptr;
		return End;
	}
	FString ClassName;
	FString Path;
	SplitExportText(Text, ClassName, Path);
	// Needed again after the split: a reference written with a class, such as
	// /Script/Engine.StaticMesh'None', passes the first test and shows itself as none only now.
	if (Path.IsEmpty() || Path.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		OutObject = nullptr;
		return End;
	}
	UObject* Found = FindObjectAtImportedPath(OwnerObject, PropertyClass, RequiredMetaClass, ClassName, Path);
	if (!Found)
	{
		ErrorText->Logf(TEXT("%s: Invalid object '%s' specified for property"), *GetName(), *Text);
		return nullptr;
	}
	OutObject = Found;
	return End;
}

// --- Strong references ------------------------------------------------------------------------------------

UObject* FObjectProperty::GetObjectPropertyValue_InContainer(const void* ContainerAddress, int32 ArrayIndex) const
{
	// Reads the slot directly as a pointer instead of calling the virtual getter, which relies on
	// strong references being stored as a plain pointer's worth of memory.
	return *ContainerPtrToValuePtr<UObject*>(ContainerAddress, ArrayIndex);
}

// Compares by identity: two equal but separate objects differ. A null B stands for the default
// value, so a null reference matches it.
bool FObjectProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return GetObjectPropertyValue(A) == (B ? GetObjectPropertyValue(B) : nullptr);
}

// For a UStaticMesh property with the wrapper flag this returns TObjectPtr and puts <UStaticMesh>
// in ExtendedTypeText; without the flag it returns UStaticMesh* and leaves ExtendedTypeText as it
// was. The prefix comes from the class, so actors get an A.
FString FObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	const FString ClassName = PropertyClass ? PropertyClass->GetPrefixCPP() + PropertyClass->GetName() : FString(TEXT("UObject"));
	if (HasAnyPropertyFlags(CPF_UObjectWrapper))
	{
		if (ExtendedTypeText)
		{
			*ExtendedTypeText = TEXT("<") + ClassName + TEXT(">");
		}
		return TEXT("TObjectPtr");
	}
	return ClassName + TEXT("*");
}

// Writes the value whether or not it equals DefaultValue; leaving out unchanged values is up to
// the caller.
void FObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	AppendExportPath(ValueStr, GetObjectPropertyValue(PropertyValue), PortFlags, Parent, ExportRootScope);
}

const TCHAR* FObjectProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	UObject* Object = nullptr;
	const TCHAR* End = ImportObjectReference(Buffer, Object, OwnerObject, ErrorText, nullptr);
	if (End)
	{
		// The checked setter means that None read into a non-nullable property leaves the old
		// object in place, yet the import still counts as successful and the text is consumed.
		SetObjectPropertyValue(Data, Object);
	}
	return End;
}

// Reports the object when the caller asks for strong references, possibly among other types. Null
// is never passed to Visit.
void FObjectProperty::VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit, EPropertyObjectReferenceType Types) const
{
	if (!EnumHasAnyFlags(Types, EPropertyObjectReferenceType::Strong))
	{
		return;
	}
	if (UObject* Object = GetObjectPropertyValue(Data))
	{
		Visit(Object);
	}
}

// Remap is called for a null reference too and must accept it. If it returns null for a
// non-nullable property, the old object stays.
void FObjectProperty::RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const
{
	SetObjectPropertyValue(Data, Remap(GetObjectPropertyValue(Data)));
}

// The value is itself a class, so PropertyClass is UClass, and MetaClass carries the limit on
// which classes may be stored.
FClassProperty::FClassProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FObjectProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

// MetaClass has to be compared separately: the base sees UClass on both sides and would take a
// class reference limited to actors for one limited to pawns.
bool FClassProperty::SameType(const FProperty* Other) const
{
	return FObjectProperty::SameType(Other) && static_cast<const FClassProperty*>(Other)->MetaClass == MetaClass;
}

// A class limited to plain UObject says nothing useful as a TSubclassOf, so it falls back to the
// base form: TObjectPtr with <UClass>, or UClass* without the wrapper flag.
FString FClassProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (HasAnyPropertyFlags(CPF_UObjectWrapper) && MetaClass && MetaClass != UObject::StaticClass())
	{
		if (ExtendedTypeText)
		{
			*ExtendedTypeText = TEXT("<") + (MetaClass->GetPrefixCPP() + MetaClass->GetName()) + TEXT(">");
		}
		return TEXT("TSubclassOf");
	}
	return FObjectProperty::GetCPPType(ExtendedTypeText, CPPExportFlags);
}

const TCHAR* FClassProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	UObject* Object = nullptr;
	// Passing MetaClass turns a class outside the allowed branch into a failed import, with the
	// error logged and Data unchanged.
	const TCHAR* End = ImportObjectReference(Buffer, Object, OwnerObject, ErrorText, MetaClass);
	if (End)
	{
		SetObjectPropertyValue(Data, Object);
	}
	return End;
}

// --- Weak references --------------------------------------------------------------------------------------

FWeakObjectProperty::FWeakObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	UClass* InClass)
	: FObjectPropertyBase(InOwner, InName, InObjectFlags, InOffset, InFlags | CPF_IsPlainOldData | CPF_NoDestructor, sizeof(FWeakObjectPtr), InClass)
{
}

// Gives null both for an empty reference and for one whose object is gone, so callers cannot tell
// the two apart from this value.
UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return static_cast<const FWeakObjectPtr*>(PropertyValueAddress)->Get();
}

void FWeakObjectProperty::SetObjectPropertyValueUnchecked(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FWeakObjectPtr*>(PropertyValueAddress) = Value;
}

int32 FWeakObjectProperty::GetMinAlignment() const
{
	return alignof(FWeakObjectPtr);
}

// Compares the weak pointers themselves instead of the objects they resolve to; a null B counts as
// an empty weak pointer.
bool FWeakObjectProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return *static_cast<const FWeakObjectPtr*>(A) == (B ? *static_cast<const FWeakObjectPtr*>(B) : FWeakObjectPtr());
}

FString FWeakObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (ExtendedTypeText)
	{
		*ExtendedTypeText = TEXT("<") + (PropertyClass ? PropertyClass->GetPrefixCPP() + PropertyClass->GetName() : FString(TEXT("UObject"))) + TEXT(">");
	}
	return TEXT("TWeakObjectPtr");
}

// The counterpart of the strong version: a caller asking for strong references alone does not see
// this object, so the reference does not count as keeping it alive.
void FWeakObjectProperty::VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit, EPropertyObjectReferenceType Types) const
{
	if (!EnumHasAnyFlags(Types, EPropertyObjectReferenceType::Weak))
	{
		return;
	}
	if (UObject* Object = GetObjectPropertyValue(Data))
	{
		Visit(Object);
	}
}

// Dest is raw memory here, so the value is constructed in place; assigning to it would treat stray
// bytes as an existing weak pointer.
void FWeakObjectProperty::InitializeValueInternal(void* Dest) const
{
	::new (Dest) FWeakObjectPtr();
}

// A weak pointer owns nothing, which is also why the constructor can set CPF_NoDestructor. The two
// must stay in agreement.
void FWeakObjectProperty::DestroyValueInternal(void* Dest) const
{
}

void FWeakObjectProperty::CopyValueInternal(void* Dest, const void* Src) const
{
	*static_cast<FWeakObjectPtr*>(Dest) = *static_cast<const FWeakObjectPtr*>(Src);
}

void FWeakObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	// The weak pointer is resolved first, so a reference to an object that is gone is written as
	// None.
	AppendExportPath(ValueStr, GetObjectPropertyValue(PropertyValue), PortFlags, Parent, ExportRootScope);
}

const TCHAR* FWeakObjectProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	UObject* Object = nullptr;
	// Finds or loads the object just as a strong property does, but the stored value will not keep
	// it loaded afterwards.
	const TCHAR* End = ImportObjectReference(Buffer, Object, OwnerObject, ErrorText, nullptr);
	if (End)
	{
		SetObjectPropertyValue(Data, Object);
	}
	return End;
}

void FWeakObjectProperty::RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const
{
	// A reference whose object is gone reaches Remap as null, and the slot is then overwritten
	// with whatever Remap returns.
	SetObjectPropertyValue(Data, Remap(GetObjectPropertyValue(Data)));
}

// --- Soft references --------------------------------------------------------------------------------------

FSoftObjectProperty::FSoftObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	UClass* InClass)
	: FObjectPropertyBase(InOwner, InName, InObjectFlags, InOffset, InFlags, sizeof(FSoftObjectPtr), InClass)
{
}

// Resolves to an object already in memory and does not load. Null can therefore mean an asset that
// is not loaded, not just an empty reference; use the stored path to tell.
UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return static_cast<const FSoftObjectPtr*>(PropertyValueAddress)->Get();
}

void FSoftObjectProperty::SetObjectPropertyValueUnchecked(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FSoftObjectPtr*>(PropertyValueAddress) = FSoftObjectPtr(Value);
}

int32 FSoftObjectProperty::GetMinAlignment() const
{
	return alignof(FSoftObjectPtr);
}

// Compares the soft pointers instead of their resolved objects; otherwise references to two
// different unloaded assets would both look null and pass as equal.
bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return *static_cast<const FSoftObjectPtr*>(A) == (B ? *static_cast<const FSoftObjectPtr*>(B) : FSoftObjectPtr());
}

FString FSoftObjectProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (ExtendedTypeText)
	{
		*ExtendedTypeText = TEXT("<") + (PropertyClass ? PropertyClass->GetPrefixCPP() + PropertyClass->GetName() : FString(TEXT("UObject"))) + TEXT(">");
	}
	return TEXT("TSoftObjectPtr");
}

void FSoftObjectProperty::InitializeValueInternal(void* Dest) const
{
	::new (Dest) FSoftObjectPtr();
}

// Unlike a weak pointer, this value holds a path with a string in it, so its destructor must run
// or that memory leaks.
void FSoftObjectProperty::DestroyValueInternal(void* Dest) const
{
	static_cast<FSoftObjectPtr*>(Dest)->~FSoftObjectPtr();
}

// Assignment needs Dest to be constructed already, by InitializeValueInternal for example, because
// it replaces the string Dest holds.
void FSoftObjectProperty::CopyValueInternal(void* Dest, const void* Src) const
{
	*static_cast<FSoftObjectPtr*>(Dest) = *static_cast<const FSoftObjectPtr*>(Src);
}

void FSoftObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	// Writes the stored path without resolving it, so an unloaded or missing asset keeps its
	// reference in the text. No class name is written.
	static_cast<const FSoftObjectPtr*>(PropertyValue)->ToSoftObjectPath().ExportTextItem(ValueStr, nullptr, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FSoftObjectProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	FSoftObjectPath Path;
	// The path reader takes its position by reference and moves it on success. Working on a copy
	// keeps Buffer at the start of the text for the error message.
	const TCHAR* Cursor = Buffer;
	if (!Path.ImportTextItem(Cursor, PortFlags, OwnerObject, ErrorText))
	{
		ErrorText->Logf(TEXT("%s: Invalid soft object path: %s"), *GetName(), Buffer);
		return nullptr;
	}
	*static_cast<FSoftObjectPtr*>(Data) = FSoftObjectPtr(Path);
	return Cursor;
}

FSoftClassProperty::FSoftClassProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	UClass* InMetaClass)
	: FSoftObjectProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

// As with hard class references, the base compares UClass with UClass, so the allowed base class
// needs its own test.
bool FSoftClassProperty::SameType(const FProperty* Other) const
{
	return FSoftObjectProperty::SameType(Other) && static_cast<const FSoftClassProperty*>(Other)->MetaClass == MetaClass;
}

// MetaClass is named here instead of PropertyClass, which is UClass for every property of this
// kind; <UObject> stands in when no limit is set.
FString FSoftClassProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (ExtendedTypeText)
	{
		*ExtendedTypeText = TEXT("<") + (MetaClass ? MetaClass->GetPrefixCPP() + MetaClass->GetName() : FString(TEXT("UObject"))) + TEXT(">");
	}
	return TEXT("TSoftClassPtr");
}

// --- FSoftObjectPath --------------------------------------------------------------------------------------

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (Object)
	{
		SetPath(Object->GetPathName());
	}
}

// Splits a path into the top-level asset and the rest: /Game/M.M:Level.Cube becomes /Game/M.M and
// Level.Cube. It also accepts the form with a class name and quotes. Empty text, None, relative
// names and malformed paths leave the path null without an error, so a caller that must know has
// to test IsNull.
void FSoftObjectPath::SetPath(const FString& Path)
{
	Reset();
	FString Trimmed = FPackageName::ExportTextPathToObjectPath(Path.TrimStartAndEnd());
	if (Trimmed.IsEmpty() || Trimmed.Equals(TEXT("None"), ESearchCase::IgnoreCase) || !Trimmed.StartsWith(TEXT("/")))
	{
		return;
	}
	FString AssetPart = Trimmed;
	int32 Colon;
	// The first colon is the divider; later ones stay in the sub-path.
	if (Trimmed.FindChar(':', Colon))
	{
		AssetPart = Trimmed.Left(Colon);
		SubPathString = Trimmed.RightChop(Colon + 1);
	}
	if (!AssetPath.TrySetPath(AssetPart))
	{
		// A path below a top-level object without ':' ("/Game/A.B.C") keeps the rest as the sub-path.
		int32 FirstDot;
		if (AssetPart.FindChar('.', FirstDot))
		{
			// In /Game/A.B.C the dots are at 7 and 9. The text before the second gives the asset
			// /Game/A.B, and C becomes the sub-path.
			const int32 SecondDot = AssetPart.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromStart, FirstDot + 1);
			if (SecondDot != INDEX_NONE && AssetPath.TrySetPath(AssetPart.Left(SecondDot)))
			{
				// A sub-path already taken after a colon belongs below the piece split off here,
				// so /Game/A.B.C:D ends with the sub-path C.D.
				SubPathString = AssetPart.RightChop(SecondDot + 1) + (SubPathString.IsEmpty() ? FString() : TEXT(".") + SubPathString);
				return;
			}
		}
		// Also drops the sub-path set above; otherwise a rejected path would keep half of its
		// parts.
		Reset();
	}
}

// Always uses a colon before the sub-path, so /Game/A.B.C given to SetPath comes back as
// /Game/A.B:C. SetPath reads both forms to the same parts.
FString FSoftObjectPath::ToString() const
{
	if (IsNull())
	{
		return FString();
	}
	return SubPathString.IsEmpty() ? AssetPath.ToString() : AssetPath.ToString() + TEXT(":") + SubPathString;
}

// Looks in memory and never loads; TryLoad is the version that may read from disk. Both test for a
// null path first, as its text is empty and names nothing.
UObject* FSoftObjectPath::ResolveObject() const
{
	return IsNull() ? nullptr : StaticFindObject(UObject::StaticClass(), nullptr, *ToString());
}

UObject* FSoftObjectPath::TryLoad() const
{
	return IsNull() ? nullptr : StaticLoadObject(UObject::StaticClass(), nullptr, *ToString(), nullptr, LOAD_NoWarn | LOAD_Quiet);
}

// A null path becomes a bare None even in delimited text, matching what ImportTextItem accepts.
// DefaultValue does not affect the output, and the result is always true.
bool FSoftObjectPath::ExportTextItem(FString& ValueStr, const FSoftObjectPath* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	if (IsNull())
	{
		ValueStr += TEXT("None");
	}
	else if (PortFlags & PPF_Delimited)
	{
		ValueStr += TEXT("\"") + ToString() + TEXT("\"");
	}
	else
	{
		ValueStr += ToString();
	}
	return true;
}

bool FSoftObjectPath::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	FString Text;
	const TCHAR* End = ReadObjectReferenceText(Buffer, Text);
	if (!End)
	{
		return false;
	}
	FSoftObjectPath Parsed(Text);
	// SetPath reports no errors, so a null result has to be told apart here: empty text and None
	// are meant to be null, while a name such as Cube, without a leading slash, is a failure.
	// Buffer and this path are unchanged in that case.
	if (Parsed.IsNull() && !Text.IsEmpty() && !Text.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		return false;
	}
	*this = Parsed;
	Buffer = End;
	return true;
}

IMPLEMENT_INTRINSIC_STRUCT(FSoftObjectPath, TEXT("/Script/CoreUObject"), {})

// --- Interface references ---------------------------------------------------------------------------------

bool FInterfaceProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// Equality rests on the object alone; the interface pointer stored beside it is not compared.
	const UObject* ObjectA = static_cast<const FScriptInterface*>(A)->GetObject();
	const UObject* ObjectB = B ? static_cast<const FScriptInterface*>(B)->GetObject() : nullptr;
	return ObjectA == ObjectB;
}

FString FInterfaceProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (ExtendedTypeText)
	{
		// The C++ interface is that of the nearest native class: a Blueprint interface has none of its own.
		const UClass* ExportClass = InterfaceClass;
		// For a Blueprint interface derived from a native MyInterface the loop climbs to the
		// native class and yields <IMyInterface>. If no native class is found the name falls back
		// to IInterface.
		while (ExportClass && !ExportClass->HasAnyClassFlags(CLASS_Native))
		{
			ExportClass = ExportClass->GetSuperClass();
		}
		*ExtendedTypeText = TEXT("<I") + (ExportClass ? ExportClass->GetName() : FString(TEXT("Interface"))) + TEXT(">");
	}
	return TEXT("TScriptInterface");
}

// Two interface properties match when they require the same interface class; a derived interface
// does not count as the same.
bool FInterfaceProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FInterfaceProperty*>(Other)->InterfaceClass == InterfaceClass;
}

void FInterfaceProperty::VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit, EPropertyObjectReferenceType Types) const
{
	if (!EnumHasAnyFlags(Types, EPropertyObjectReferenceType::Strong))
	{
		return;
	}
	if (UObject* Object = static_cast<const FScriptInterface*>(Data)->GetObject())
	{
		Visit(Object);
	}
}

void FInterfaceProperty::RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const
{
	FScriptInterface* Value = static_cast<FScriptInterface*>(Data);
	// An empty reference is skipped, so Remap never receives null here, unlike in the strong and
	// weak versions.
	if (UObject* Object = Value->GetObject())
	{
		Value->SetObject(Remap(Object));
	}
}

void FInterfaceProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	// Written with the short class name, the older form of a reference, which every reference reader takes.
	const UObject* Object = static_cast<const FScriptInterface*>(PropertyValue)->GetObject();
	ValueStr += Object ? Object->GetClass()->GetName() + TEXT("'") + Object->GetPathName() + TEXT("'") : FString(TEXT("None"));
}

// Splits the text itself instead of using ImportObjectReference, because an interface property has
// no object class to search by.
const TCHAR* FInterfaceProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	FString Text;
	const TCHAR* End = ReadObjectReferenceText(Buffer, Text);
	if (!End)
	{
		ErrorText->Logf(TEXT("%s: Unterminated object reference: %s"), *GetName(), Buffer);
		return nullptr;
	}
	FString ClassName;
	FString Path;
	SplitExportText(Text, ClassName, Path);
	FScriptInterface* Value = static_cast<FScriptInterface*>(Data);
	if (Path.IsEmpty() || Path.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		Value->SetObject(nullptr);
		return End;
	}
	// Any object class will do for the search, since unrelated classes can implement the same
	// interface. The limit is applied to the found object below.
	UObject* Found = FindObjectAtImportedPath(OwnerObject, UObject::StaticClass(), nullptr, ClassName, Path);
	if (!Found)
	{
		ErrorText->Logf(TEXT("%s: Invalid object '%s' specified for property"), *GetName(), *Text);
		return nullptr;
	}
	// Runs before the value is touched, so an object lacking the interface leaves the old
	// reference in place. A null InterfaceClass accepts any object.
	if (InterfaceClass && !Found->GetClass()->ImplementsInterface(InterfaceClass))
	{
		ErrorText->Logf(TEXT("%s: specified object doesn't implement the required interface class '%s': %s"), *GetName(), *InterfaceClass->GetName(), *Text);
		return nullptr;
	}
	Value->SetObject(Found);
	Value->SetInterface(Found);
	return End;
}
