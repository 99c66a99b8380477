#pragma once

#include "CoreMinimal.h"
#include "Misc/OutputDeviceRedirector.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include <unordered_map>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogUObjectGlobals, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogClass, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogLinker, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogSavePackage, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogGarbage, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogProperty, Log, All);

class FArrayProperty;
class FGCObject;

namespace UE::CoreUObject::Private
{
	struct FObjectItem
	{
		UObject* Object = nullptr;
		int32 SerialNumber = 0;
		/** Where the object sits in its outer's list of children. */
		int32 OuterSlot = INDEX_NONE;
	};

	/**
	 * The objects of one outer in the order they were made or moved there. A removed object leaves a hole, filled in by
	 * the next reading of the list, so that collecting many objects of one outer costs each of them the same.
	 */
	struct FOuterChildren
	{
		std::vector<UObject*> Objects;
		int32 Holes = 0;
	};

	/** The table slots of the objects whose class is exactly one class, ascending. */
	struct FObjectsOfClass
	{
		std::vector<int32> Indices;
	};

	/** Every live object, by index (for weak pointers and iteration), by outer, by outer and name, and by class. */
	struct FObjectTable
	{
		TArray<FObjectItem> Items;
		TArray<int32> FreeIndices;
		int32 NextSerialNumber = 1;
		/** Key: outer and the name's case-insensitive index. Several entries may share a key briefly while undo restores names. */
		std::unordered_multimap<uint64, UObject*> NameHash;
		std::unordered_map<const UObject*, FOuterChildren> ObjectsByOuter;
		/** Key: the object's class. Class-filtered iteration visits only the slots of the matching classes. */
		std::unordered_map<const UClass*, FObjectsOfClass> ObjectsByClass;
		/** Changes when a class gains its first object or loses its last, or a type changes its super: which classes match a filter may differ. */
		uint32 ClassSetGeneration = 0;
		std::unordered_map<UObject*, int32> StrongReferences;
		std::vector<FGCObject*> GCObjects;
		/** Key: an outer's table slot. The last number a made name of each base took in that outer; goes with the outer. */
		std::unordered_map<int32, TMap<FName, int32>> NameNumbersByOuter;
	};

	/** The table lives for the whole process (never destroyed, so objects stay reachable at exit). */
	FObjectTable& GetObjectTable();

	/** Runs pending native registrations and reads the engine catalogue when that has not happened yet. */
	void EnsureInitialized();
	/** Counts class objects being made; registration waits until none is. */
	extern int32 GClassConstructionDepth;

	/** Reads the engine catalogue file into classes, structures, enumerations and functions. */
	void LoadNativeTypeCatalogue();
	/** Reads the catalogue sections whose packages' modules have registered their C++ types since the catalogue was read. */
	void LoadPendingNativeTypeCatalogueSections();
	/** Reads catalogue text (the file's format); problems are logged with SourceName and line numbers. */
	COREUOBJECT_API bool LoadNativeTypeCatalogueText(const FString& Text, const FString& SourceName);

	struct FObjectInternals
	{
		static void Register(UObject* Object);
		static void Unregister(UObject* Object);
		/** Gives identity to the class object of an intrinsic class made by GetPrivateStaticClassBody. */
		static void RegisterIntrinsic(UObject* Object, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
		/** Sets class, outer, name and flags of an object not yet in the object table. */
		static void SetIdentity(UObject* Object, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
		/** Changes name and outer and keeps the lookup tables in step; no undo record, no checks. */
		static void SetNameAndOuter(UObject* Object, FName NewName, UObject* NewOuter);
		static void SetFlagsTo(UObject* Object, EObjectFlags NewFlags) { Object->ObjectFlags = NewFlags; }
		/** Destroys the script-block values (with the class's present layout) and marks them gone. */
		static void ReleaseScriptBlock(UObject* Object);
		/** Runs script-block property destructors, the native destructor, and frees the memory. */
		static void DestroyObject(UObject* Object);
		static UObject*& ClassDefaultObjectOf(const UClass* Class) { return Class->ClassDefaultObject; }
		static int32& ClassUniqueOf(UClass* Class) { return Class->ClassUnique; }
		/** The last number a made name of Base took among the children of Outer, which must be in the object table. */
		static int32& NameNumberOf(const UObject* Outer, FName Base);
	};

	/** Objects whose outer is Outer, in creation order (the vector is empty when there are none). */
	const std::vector<UObject*>& GetObjectsWithOuterDirect(const UObject* Outer);
	/** The objects of Class (and, with bIncludeDerivedClasses, of its subclasses) by table slot, ascending; no filtering. */
	void GetObjectIndicesOfClass(const UClass* Class, bool bIncludeDerivedClasses, TArray<int32>& OutIndices);
	/** Calls Visit for every object of Class and its subclasses, class by class (not in slot order), without filtering; Visit must not make or destroy objects. */
	void ForEachObjectOfClassUnordered(const UClass* Class, TFunctionRef<void(UObject*)> Visit);
	/** Finds an object by outer and name without filtering. */
	UObject* FindObjectByOuterAndName(const UObject* Outer, FName Name);

	/**
	 * Reports the objects a type (a UStruct: structure, class or function) holds: its super type, functions, the
	 * types its properties name and, for a class, its default object, generating Blueprint and interfaces.
	 */
	void ForEachTypeReference(UObject* Object, const TFunctionRef<void(UObject*)>& Visit);

	/** Reports every object reachable from Object's own fields (class, outer, properties, custom references). */
	void ForEachDirectReference(UObject* Object, const TFunctionRef<void(UObject*)>& Visit);

	/**
	 * The object a redirector leads to, through the chain of redirectors that renames one after another leave;
	 * Object itself when it is no redirector, null when the chain ends nowhere or runs in a circle.
	 */
	UObject* ResolveRedirectorChain(UObject* Object);

	/** Parses the characters of a quoted string at Buffer (which points at the opening quote), unescaping. */
	const TCHAR* ReadQuotedString(const TCHAR* Buffer, FString& OutValue);
	/** Reads a bare token: letters, digits and the characters _ - + . / : (not , ) or white space). */
	const TCHAR* ReadToken(const TCHAR* Buffer, FString& OutValue);
	const TCHAR* SkipWhitespace(const TCHAR* Buffer);
	/** Appends Value quoted, with the engine's escapes. */
	void AppendQuoted(FString& Out, const FString& Value);

	/** Whether Buffer starts with one of the forms the engine writes a text in (INVTEXT(...), NSLOCTEXT(...), LOCGEN_...(...)). */
	bool IsTextExportForm(const TCHAR* Buffer);
	/** Reads a text in one of those forms (or quoted) into what it displays; the cursor after it, or null when malformed. */
	const TCHAR* ReadTextExport(const TCHAR* Buffer, FString& OutDisplay);

	/**
	 * The path names of objects and the properties of types, each worked out once while one package is saved (for as
	 * long as the cache lives, on its thread): a save names an object for every slot, widget, node and pin, and a
	 * path made apart costs a string for every outer; it walks the properties of every object's class (to harvest its
	 * references, then to write its values) and of every structure value, and a walk of the field lists asks each
	 * field its kind, flags and owner. Nothing may be renamed, and no type may change, while it lives.
	 */
	class FExportTextCache
	{
	public:
		/** A property as a save meets it, with what the harvest and the writing ask of it. */
		struct FSavedProperty
		{
			FProperty* Property = nullptr;
			/** The property as an array when it is a single array (the writing gives each element a line of its own). */
			const FArrayProperty* Array = nullptr;
			/** The type that declares it. */
			const UStruct* Owner = nullptr;
			/** The text of its name, as spelt. */
			FString Name;
			bool bTransient = false;
			bool bDeprecated = false;
			bool bHoldsReferences = false;
		};
		/** A type's properties in TFieldIterator's order: its own, then its supers'. */
		struct FTypeLayout
		{
			TArray<FSavedProperty> Properties;
			/** Whether any property, transient or not, holds object references. */
			bool bHoldsReferences = false;
		};

		FExportTextCache();
		~FExportTextCache();
		FExportTextCache(const FExportTextCache&) = delete;
		FExportTextCache& operator=(const FExportTextCache&) = delete;

		/** Appends GetPathName's text of Object, its outer's path through the thread's cache when one lives. */
		static void AppendPathName(FString& Out, const UObject* Object);
		/** Appends GetPathName's text of a class, kept whole in the cache: a package names few classes, each often. */
		static void AppendClassPathName(FString& Out, const UClass* Class);
		/** The properties of Struct through the thread's cache, or null when no cache lives on this thread. */
		static const FTypeLayout* FindLayout(const UStruct* Struct);
		/** The properties of Struct, listed at the first asking. */
		const FTypeLayout& LayoutOf(const UStruct* Struct);

	private:
		static TCHAR Separator(const UObject* Outer);
		const FString& PathNameOf(const UObject* Object);

		std::unordered_map<const UObject*, FString> PathNames;
		/** Entries do not move: a layout being listed may ask for those of its members' structures. */
		std::unordered_map<const UStruct*, FTypeLayout> Layouts;
		/** The type asked for last and its layout: objects of one class and values of one structure come in runs. */
		const UStruct* LastLayoutType = nullptr;
		const FTypeLayout* LastLayout = nullptr;
		FExportTextCache* Enclosing;
	};

	/**
	 * Appends the text a plain number's ExportTextItem writes (any number property but an enumeration's byte), without
	 * a string of its own, and returns true; false, appending nothing, for any other property.
	 */
	bool AppendPlainNumberText(FString& Out, const FProperty* Property, const void* Data);

	/** Nesting guard of property text import: structures and containers deeper than the limit are refused. */
	struct FImportDepthGuard
	{
		FImportDepthGuard();
		~FImportDepthGuard();
		bool IsTooDeep() const;
		static constexpr int32 MaxDepth = 32;
	};
}
