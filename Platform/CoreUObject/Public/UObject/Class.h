#pragma once

#include "CoreMinimal.h"
#include "Serialization/MemoryLayout.h"
#include "UObject/Field.h"
#include "UObject/Object.h"
#include "UObject/ReflectedTypeAccessors.h"
#include "UObject/Script.h"
#include "UObject/TopLevelAssetPath.h"

class FProperty;
class UFunction;
struct FDateTime;

/** Base of reflected types that are objects (structs, classes, enums, functions); carries metadata. */
class UField : public UObject
{
	DECLARE_CLASS_INTRINSIC(UField, UObject, CLASS_Abstract | CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	typedef UField BaseFieldClass;
	typedef UClass FieldTypeClass;

	UField() = default;
	UField(EStaticConstructor, EObjectFlags InFlags) : UObject(EC_StaticConstructor, InFlags) {}

	/** Next function of the same class, in declaration order. */
	UField* Next = nullptr;

	COREUOBJECT_API UClass* GetOwnerClass() const;
	COREUOBJECT_API UStruct* GetOwnerStruct() const;

	bool HasMetaData(const TCHAR* Key) const { return FindMetaData(Key) != nullptr; }
	bool HasMetaData(const FName& Key) const { return FindMetaData(Key) != nullptr; }
	COREUOBJECT_API const FString& GetMetaData(const TCHAR* Key) const;
	COREUOBJECT_API const FString& GetMetaData(const FName& Key) const;
	COREUOBJECT_API const FString* FindMetaData(const TCHAR* Key) const { return FindMetaData(FName(Key)); }
	COREUOBJECT_API const FString* FindMetaData(const FName& Key) const { return MetaDataMap.Find(Key); }
	bool GetBoolMetaData(const TCHAR* Key) const { return GetMetaData(Key).ToBool(); }
	COREUOBJECT_API void SetMetaData(const FName& Key, const FString& InValue) { MetaDataMap.Add(Key, InValue); }
	COREUOBJECT_API void RemoveMetaData(const FName& Key) { MetaDataMap.Remove(Key); }
	const TMap<FName, FString>& GetMetaDataMap() const { return MetaDataMap; }

	COREUOBJECT_API FText GetDisplayNameText() const;
	COREUOBJECT_API FText GetToolTipText(bool bShortTooltip = false) const;

private:
	TMap<FName, FString> MetaDataMap;
};

/**
 * A type with reflected properties: a script structure, a class or a function's parameter list.
 * Properties are kept in declaration order; iteration (TFieldIterator) visits own fields, then the super's.
 */
class UStruct : public UField
{
	DECLARE_CLASS_INTRINSIC(UStruct, UField, CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	UStruct() = default;
	UStruct(EStaticConstructor, EObjectFlags InFlags) : UField(EC_StaticConstructor, InFlags) {}
	COREUOBJECT_API ~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	/** The structure's package and name. */
	COREUOBJECT_API FTopLevelAssetPath GetStructPathName() const;
	virtual void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	COREUOBJECT_API bool IsChildOf(const UStruct* SomeBase) const;
	template <class T>
	bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
	/** This type or the nearest super type that has metadata of that key; null when none has. */
	COREUOBJECT_API const UStruct* HasMetaDataHierarchical(const FName& Key) const;

	/** Finds a property of this type or its supers by name (names compare ignoring case). */
	COREUOBJECT_API FProperty* FindPropertyByName(FName InName) const;

	/** Own properties in declaration order (linked through FField::Next). */
	FField* ChildProperties = nullptr;
	/** Own functions in declaration order (classes only; linked through UField::Next). Setting it to null empties the list. */
	UField* Children = nullptr;

	/** Appends a property; the type takes ownership. Call Link once the property list is complete. */
	COREUOBJECT_API void AddCppProperty(FProperty* Property);
	/** Appends a function to the class's field list. */
	ORLIX_STANDIN_API void AddChildField(UField* Field);
	/** Deletes every own property (used before regenerating a type); kept while an undo record holds them, see below. */
	COREUOBJECT_API void DestroyChildPropertiesAndResetPropertyLinks();
	/**
	 * Undo records keep the properties of the layout they were taken with, to free and visit their copies of the values.
	 * While a record holds this type's layout, properties a new layout replaces are kept until the last one lets go.
	 */
	ORLIX_STANDIN_API void AddLayoutHolder() { ++LayoutHolders; }
	ORLIX_STANDIN_API void RemoveLayoutHolder();

	/** Lays out the properties that have no native offset and computes the size and alignment. */
	COREUOBJECT_API virtual void Link(bool bRelinkExistingProperties);
	void StaticLink(bool bRelinkExistingProperties = false) { Link(bRelinkExistingProperties); }

	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 NewSize) { PropertiesSize = NewSize; }
	void SetMinAlignment(int32 NewAlignment) { MinAlignment = NewAlignment; }
	/** Bumped on every relink, so that stale copies of property values can tell they no longer fit. */
	int32 GetLayoutGeneration() const { return LayoutGeneration; }

	/** Constructs, destroys and copies the properties of a value of this type held at Dest. */
	COREUOBJECT_API virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	COREUOBJECT_API virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;

private:
	UStruct* SuperStruct = nullptr;

protected:
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
	int32 LayoutGeneration = 0;
	FField* LastChildProperty = nullptr;
	UField* LastChild = nullptr;
	/** Properties of earlier layouts, kept while LayoutHolders is above zero. */
	FField* RetiredProperties = nullptr;
	int32 LayoutHolders = 0;
};

/** Native operations of a C++ structure (construct, destroy, copy, compare, custom text forms). */
struct COREUOBJECT_API ICppStructOps
{
	ICppStructOps(int32 InSize, int32 InAlignment) : Size(InSize), Alignment(InAlignment) {}
	virtual ~ICppStructOps() = default;
	virtual void Construct(void* Dest) const = 0;
	virtual void Destruct(void* Dest) const = 0;
	virtual void Copy(void* Dest, const void* Src) const = 0;
	/** Sets bOutResult and returns true when the type has its own comparison. */
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) const = 0;
	virtual bool HasExportTextItem() const = 0;
	virtual bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const = 0;
	virtual bool HasImportTextItem() const = 0;
	virtual bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const = 0;

	int32 Size;
	int32 Alignment;
};

template <class CPPSTRUCT>
struct TCppStructOps final : ICppStructOps
{
	TCppStructOps() : ICppStructOps(sizeof(CPPSTRUCT), alignof(CPPSTRUCT)) {}
	void Construct(void* Dest) const override { ::new (Dest) CPPSTRUCT(); }
	void Destruct(void* Dest) const override { static_cast<CPPSTRUCT*>(Dest)->~CPPSTRUCT(); }
	void Copy(void* Dest, const void* Src) const override { *static_cast<CPPSTRUCT*>(Dest) = *static_cast<const CPPSTRUCT*>(Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) const override
	{
		if constexpr (requires(const CPPSTRUCT& X) { X == X; })
		{
			bOutResult = *static_cast<const CPPSTRUCT*>(A) == *static_cast<const CPPSTRUCT*>(B);
			return true;
		}
		else
		{
			return false;
		}
	}
	bool HasExportTextItem() const override
	{
		return requires(const CPPSTRUCT& X, FString& S) { X.ExportTextItem(S, &X, nullptr, 0, nullptr); };
	}
	bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override
	{
		if constexpr (requires(const CPPSTRUCT& X, FString& S) { X.ExportTextItem(S, &X, nullptr, 0, nullptr); })
		{
			return static_cast<const CPPSTRUCT*>(PropertyValue)->ExportTextItem(ValueStr, static_cast<const CPPSTRUCT*>(DefaultValue), Parent, PortFlags, ExportRootScope);
		}
		else
		{
			return false;
		}
	}
	bool HasImportTextItem() const override
	{
		return requires(CPPSTRUCT& X, const TCHAR*& B) { X.ImportTextItem(B, 0, nullptr, nullptr); };
	}
	bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override
	{
		if constexpr (requires(CPPSTRUCT& X, const TCHAR*& B) { X.ImportTextItem(B, 0, nullptr, nullptr); })
		{
			return static_cast<CPPSTRUCT*>(Data)->ImportTextItem(Buffer, PortFlags, OwnerObject, ErrorText);
		}
		else
		{
			return false;
		}
	}
};

/**
 * A structure type ("/Script/CoreUObject.Vector"). A C++ structure has native operations and properties
 * at native offsets; a structure defined by data lays its properties out itself.
 */
class UScriptStruct : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UScriptStruct, UStruct, CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	UScriptStruct() = default;
	COREUOBJECT_API ~UScriptStruct() override;

	EStructFlags StructFlags = STRUCT_NoFlags;

	/** Makes the structure native: C++ size, alignment and operations. */
	void SetCppStructOps(ICppStructOps* InOps);
	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	/** "F" and the structure's name, as C++ names it. */
	FString GetStructCPPName() const { return TEXT("F") + GetName(); }

	COREUOBJECT_API void Link(bool bRelinkExistingProperties) override;
	COREUOBJECT_API void InitializeStruct(void* Dest, int32 ArrayDim = 1) const override;
	COREUOBJECT_API void DestroyStruct(void* Dest, int32 ArrayDim = 1) const override;
	COREUOBJECT_API void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	/** Text defaults of the members of a structure defined by data, applied when a value is initialised. */
	TMap<FName, FString> DefaultValueTexts;
	COREUOBJECT_API bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const;
	/** "(Name=Value,...)" (properties equal to Defaults left out when Defaults is given), or the type's own form. */
	COREUOBJECT_API void ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope,
		bool bAllowNativeOverride = true) const;
	/** Reads what ExportText writes; returns the text after the value, or null (the value unchanged) on an error. */
	COREUOBJECT_API const TCHAR* ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText, const FString& StructName,
		bool bAllowNativeOverride = true) const;

private:
	ICppStructOps* CppStructOps = nullptr;
};

/** The reflection object of a C++ structure from Core (FVector, FGuid, ...), as the engine's TBaseStructure. */
template <typename T>
struct TBaseStructure;

#define DECLARE_BASE_STRUCTURE(TStruct) \
	template <> \
	struct TBaseStructure<TStruct> \
	{ \
		COREUOBJECT_API static UScriptStruct* Get(); \
	};

DECLARE_BASE_STRUCTURE(FVector)
DECLARE_BASE_STRUCTURE(FVector2D)
DECLARE_BASE_STRUCTURE(FRotator)
DECLARE_BASE_STRUCTURE(FQuat)
DECLARE_BASE_STRUCTURE(FTransform)
DECLARE_BASE_STRUCTURE(FLinearColor)
DECLARE_BASE_STRUCTURE(FColor)
DECLARE_BASE_STRUCTURE(FIntPoint)
DECLARE_BASE_STRUCTURE(FDateTime)

/** The engine's EAxis, reflected in CoreUObject as its no-export types declare it. */
template <>
COREUOBJECT_API UEnum* StaticEnum<EAxis::Type>();

/** The structure of T: its StaticStruct() or its TBaseStructure. */
template <typename T>
UScriptStruct* StaticStructOf()
{
	if constexpr (requires { T::StaticStruct(); })
	{
		return T::StaticStruct();
	}
	else
	{
		return TBaseStructure<T>::Get();
	}
}

/** How UEnum looks up an enumerator by name. */
enum class EGetByNameFlags
{
	None = 0,
	ErrorIfNotFound = 0x01,
	CaseSensitive = 0x02,
};
ENUM_CLASS_FLAGS(EGetByNameFlags)

/** An enumeration ("/Script/Engine.ECollisionChannel") with names, values and metadata. */
class UEnum : public UField
{
	DECLARE_CLASS_INTRINSIC(UEnum, UField, CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	enum class ECppForm : uint8
	{
		/** enum E { Value }: names stand alone. */
		Regular,
		/** namespace E { enum Type { Value }; }: names are "E::Value". */
		Namespaced,
		/** enum class E { Value }: names are "E::Value". */
		EnumClass,
	};

	UEnum() = default;

	/**
	 * Sets the enumerators: short names with values, in order. Full names get the "E::" prefix for the
	 * namespaced forms. A "<Prefix>_MAX" entry one above the largest value is appended, as the engine does.
	 */
	COREUOBJECT_API void SetEnums(const TArray<TPair<FName, int64>>& InShortNames, ECppForm InCppForm);
	ECppForm GetCppForm() const { return CppForm; }

	/** Number of enumerators, the generated _MAX entry included. */
	int32 NumEnums() const { return Names.Num(); }
	COREUOBJECT_API FName GetNameByIndex(int32 Index) const;
	COREUOBJECT_API int64 GetValueByIndex(int32 Index) const;
	/** The short name (after "::"). */
	COREUOBJECT_API FString GetNameStringByIndex(int32 Index) const;
	COREUOBJECT_API FName GetNameByValue(int64 InValue) const;
	COREUOBJECT_API FString GetNameStringByValue(int64 InValue) const;
	COREUOBJECT_API int32 GetIndexByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int32 GetIndexByValue(int64 InValue) const
	{
		return Names.IndexOfByPredicate([InValue](const TPair<FName, int64>& Entry) { return Entry.Value == InValue; });
	}
	/** The value of a short or full name; INDEX_NONE when the enumeration has no such name. */
	COREUOBJECT_API int64 GetValueByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	COREUOBJECT_API int64 GetValueByNameString(const FString& SearchString, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	bool IsValidEnumValue(int64 InValue) const { return GetIndexByValue(InValue) != INDEX_NONE; }
	bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }
	COREUOBJECT_API int64 GetMaxEnumValue() const;
	/** "DisplayName" metadata of the enumerator, else its short name. */
	COREUOBJECT_API virtual FText GetDisplayNameTextByIndex(int32 InIndex) const;
	COREUOBJECT_API FText GetDisplayNameTextByValue(int64 InValue) const;
	/** Metadata of the enumeration, or of one enumerator when NameIndex is given. */
	COREUOBJECT_API FString GetMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
	COREUOBJECT_API bool HasMetaData(const TCHAR* Key, int32 NameIndex = INDEX_NONE) const;
	COREUOBJECT_API void SetMetaData(const TCHAR* Key, const TCHAR* InValue, int32 NameIndex = INDEX_NONE);
	/** The common prefix of the names up to an underscore ("ECC" for ECC_WorldStatic, ECC_Visibility). */
	COREUOBJECT_API FString GenerateEnumPrefix() const;
	FString CppType;

	/**
	 * An enumeration saved in a package keeps its form, its enumerators (short names and values, the _MAX entry
	 * included) and its metadata (display names, bit-flags mark), as the engine serialises them with the object.
	 * Namespaced names take the prefix of the enumeration's name when read, so a copy under another name works.
	 */
	ORLIX_STANDIN_API void ExportCustomProperties(FOutputDevice& Out, uint32 Indent) override;
	ORLIX_STANDIN_API void ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn) override;

private:
	/** Key of enumerator metadata: "<ShortName>.<Key>". */
	FName EnumeratorMetaKey(int32 NameIndex, const TCHAR* Key) const;

	TArray<TPair<FName, int64>> Names;
	ECppForm CppForm = ECppForm::Regular;
};

/** A reflected function: flags and parameters (properties flagged CPF_Parm, the return value last). */
class UFunction : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UFunction, UStruct, CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	UFunction() = default;

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	uint16 ReturnValueOffset = MAX_uint16;

	bool HasAnyFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) == FlagsToCheck; }
	EFunctionFlags GetFunctionFlags() const { return FunctionFlags; }
	UFunction* GetSuperFunction() const { return static_cast<UFunction*>(GetSuperStruct()); }
	COREUOBJECT_API FProperty* GetReturnProperty() const;
	/**
	 * The parameters of both functions match in order, kind and referenced types, and in the flags that make
	 * a parameter an output, a reference, const or the return value.
	 */
	COREUOBJECT_API bool IsSignatureCompatibleWith(const UFunction* OtherFunction) const;

	/** The C++ thunk of a native function (null for functions that only describe a signature). */
	FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
	/** Runs the thunk on Obj with the parameters of Stack; the return value goes to RESULT_PARAM. */
	COREUOBJECT_API void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);

	COREUOBJECT_API void Link(bool bRelinkExistingProperties) override;

private:
	FNativeFuncPtr Func = nullptr;
};

/** The signature of a delegate ("Name__DelegateSignature"): its parameters are those a bound function must take. */
class UDelegateFunction : public UFunction
{
	DECLARE_CLASS_INTRINSIC(UDelegateFunction, UFunction, CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	UDelegateFunction() = default;
};

/** The signature of a sparse delegate, which also names the class that owns the delegate and the delegate member. */
class USparseDelegateFunction : public UDelegateFunction
{
	DECLARE_CLASS_INTRINSIC(USparseDelegateFunction, UDelegateFunction, CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	USparseDelegateFunction() = default;

	FName OwningClassName;
	FName DelegateName;
};

struct FImplementedInterface
{
	TObjectPtr<UClass> Class;
	int32 PointerOffset = 0;
	bool bImplementedByK2 = false;

	FImplementedInterface() = default;
	FImplementedInterface(UClass* InClass, int32 InOffset, bool bInImplementedByK2) : Class(InClass), PointerOffset(InOffset), bImplementedByK2(bInImplementedByK2) {}
};

/**
 * A class. Native classes construct their C++ part with ClassConstructor; properties the engine catalogue
 * or a Blueprint adds live in the object's script block, laid out after the super class's block.
 */
class UClass : public UStruct
{
	DECLARE_CLASS_INTRINSIC(UClass, UStruct, CLASS_Native | CLASS_Intrinsic, TEXT("/Script/CoreUObject"), COREUOBJECT_API)

public:
	using ClassConstructorType = void (*)(const FObjectInitializer&);

	UClass() = default;
	/** Bootstrap constructor for the class objects of native classes. */
	COREUOBJECT_API UClass(EStaticConstructor, FName InName, uint32 InNativeSize, uint32 InAlignment, EClassFlags InClassFlags, ClassConstructorType InClassConstructor);
	COREUOBJECT_API ~UClass() override;

	ClassConstructorType ClassConstructor = nullptr;
	EClassFlags ClassFlags = CLASS_None;
	UClass* ClassWithin = nullptr;
	/** The Blueprint that generated this class, when it is a Blueprint class. */
	TObjectPtr<UObject> ClassGeneratedBy;
	FName ClassConfigName;
	TArray<FImplementedInterface> Interfaces;

	UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
	bool HasAnyClassFlags(EClassFlags FlagsToCheck) const { return EnumHasAnyFlags(ClassFlags, FlagsToCheck); }
	bool HasAllClassFlags(EClassFlags FlagsToCheck) const { return EnumHasAllFlags(ClassFlags, FlagsToCheck); }
	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
	/** The version of this class that references should be stored to: a Blueprint's generated class for its skeleton. */
	COREUOBJECT_API virtual UClass* GetAuthoritativeClass();
	const UClass* GetAuthoritativeClass() const { return const_cast<UClass*>(this)->GetAuthoritativeClass(); }

	/** The class default object; made on first use when bCreateIfNeeded. */
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const
	{
		if (!ClassDefaultObject && bCreateIfNeeded)
		{
			InternalCreateDefaultObjectWrapper();
		}
		return ClassDefaultObject;
	}
	template <class T>
	T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }
	/** Drops the default object so that the next GetDefaultObject makes a fresh one. */
	ORLIX_STANDIN_API void PurgeDefaultObject();
	/** The name of the class default object: "Default__" and the class's name. */
	COREUOBJECT_API FName GetDefaultObjectName() const;
	/** Renames or moves the class with its default object, which keeps the name that goes with the class's. */
	COREUOBJECT_API bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, ERenameFlags Flags = REN_None) override;

	COREUOBJECT_API UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName) { FuncMap.Add(FuncName, Function); }
	void RemoveFunctionFromFunctionMap(UFunction* Function) { FuncMap.Remove(Function->GetFName()); }

	COREUOBJECT_API bool ImplementsInterface(const UClass* SomeInterface) const;
	/** "A" for actor classes, "U" for other objects: the letter C++ puts before the class name. */
	COREUOBJECT_API const TCHAR* GetPrefixCPP() const;
	/** "/Script/Engine" + "Actor" for native classes, the package and name for generated classes. */
	FTopLevelAssetPath GetClassPathName() const { return GetStructPathName(); }
	/** Finds a type by path name, or by short name among all loaded types. */
	template <typename T>
	static T* TryFindTypeSlow(const FString& InPathNameOrShortName, EFindFirstObjectOptions InOptions = EFindFirstObjectOptions::None)
	{
		return static_cast<T*>(TryFindTypeSlow(T::StaticClass(), InPathNameOrShortName, InOptions));
	}
	COREUOBJECT_API static UObject* TryFindTypeSlow(UClass* TypeClass, const FString& InPathNameOrShortName, EFindFirstObjectOptions InOptions = EFindFirstObjectOptions::None);

	/**
	 * A class saved in a package (a Blueprint's generated class) keeps its super class as "CustomProperties SuperStruct
	 * <path>"; loading sets it before any property of the package is read, so references to the class resolve.
	 */
	ORLIX_STANDIN_API void ExportCustomProperties(FOutputDevice& Out, uint32 Indent) override;
	ORLIX_STANDIN_API void ImportCustomProperties(const TCHAR* SourceText, FFeedbackContext* Warn) override;

	/** True for a class with C++ of its own (not one the engine catalogue or a Blueprint defines). */
	bool HasOwnNativeCode() const { return HasAnyClassFlags(CLASS_Intrinsic); }
	/** Size of the native C++ part of instances (the nearest native class's C++ size). */
	int32 GetNativeSize() const { return NativeSize; }
	/** Offset of the script block inside instances; its size and alignment. */
	int32 GetScriptBlockOffset() const { return ScriptBlockOffset; }
	int32 GetScriptBlockSize() const { return ScriptBlockSize; }
	/**
	 * Before the class (or a super class) is laid out again: the script-block values of every live instance of
	 * this class and its subclasses are destroyed with the layout they were made with, and those objects
	 * never touch their script block again. The class default object must be made anew afterwards.
	 */
	ORLIX_STANDIN_API void ReleaseScriptBlocksOfInstances();
	/** Lays out the script block after the super class's and computes the instance size. */
	COREUOBJECT_API void Link(bool bRelinkExistingProperties) override;
	COREUOBJECT_API void SetSuperStruct(UStruct* NewSuperStruct) override;

	/** Text defaults for script-block properties, applied when the default object is made. */
	TMap<FName, FString> DefaultValueTexts;

private:
	/** Makes the class default object (with its config values when the class has a config file). */
	COREUOBJECT_API void InternalCreateDefaultObjectWrapper() const;

	friend struct UE::CoreUObject::Private::FObjectInternals;

	mutable UObject* ClassDefaultObject = nullptr;
	TMap<FName, UFunction*> FuncMap;
	/** Counter of MakeUniqueObjectName for objects of this class. */
	int32 ClassUnique = 0;
	int32 NativeSize = 0;
	int32 NativeAlignment = 1;
	int32 ScriptBlockOffset = 0;
	int32 ScriptBlockSize = 0;
	int32 ScriptBlockAlignment = 1;
};

/**
 * Which sub-objects of a source became which of the objects made from it. Nothing is recorded here: it is made only
 * to be handed on, as a paste hands one to the nodes it makes.
 */
struct FObjectInstancingGraph
{
public:
	COREUOBJECT_API explicit FObjectInstancingGraph(bool bDisableInstancing = false);
};

/** The class default object of T, read-only. */
template <class T>
const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}

/** The class default object of T, for changing defaults. */
template <class T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

/** The class default object of Class, which must be T or derive from it. */
template <class T>
const T* GetDefault(const UClass* Class)
{
	check(Class && Class->IsChildOf(T::StaticClass()));
	return static_cast<const T*>(Class->GetDefaultObject());
}

namespace UE::CoreUObject::Private
{
	/**
	 * Makes the class object of a native class on first use. The pointer is set as soon as the object
	 * exists, so a class reached again while its package is being made gets the object under construction.
	 */
	COREUOBJECT_API void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass, UClass::ClassConstructorType Constructor,
		uint32 Size, uint32 Alignment, EClassFlags Flags, UClass* (*SuperClassFn)(), void (*InitCode)(UClass*));

	/** Queues a native type for registration by ProcessNewlyLoadedUObjects. */
	struct COREUOBJECT_API FDeferredRegistration
	{
		explicit FDeferredRegistration(UObject* (*RegisterFn)());
	};

	COREUOBJECT_API UScriptStruct* MakeIntrinsicStruct(const TCHAR* PackageName, const TCHAR* Name, ICppStructOps* Ops, void (*InitCode)(UScriptStruct*));
	/**
	 * As above, setting ReturnStruct as soon as the structure object exists, so that a type reached again while
	 * the structure's members are registered (a member's class that refers back to it) gets the one being made.
	 */
	COREUOBJECT_API void MakeIntrinsicStruct(const TCHAR* PackageName, const TCHAR* Name, ICppStructOps* Ops, void (*InitCode)(UScriptStruct*),
		UScriptStruct*& ReturnStruct);
	/**
	 * One enumerator of a C++ enum: short name, value, and up to two items of its UMETA, each a flag ("Hidden") or a
	 * key with its value ("DisplayName=Shared: Wrap").
	 */
	struct FIntrinsicEnumerator
	{
		const TCHAR* Name;
		int64 Value;
		const TCHAR* MetaFlag = nullptr;
		const TCHAR* SecondMetaFlag = nullptr;
	};
	COREUOBJECT_API UEnum* MakeIntrinsicEnum(const TCHAR* PackageName, const TCHAR* Name, const TCHAR* CppType, UEnum::ECppForm CppForm,
		std::initializer_list<FIntrinsicEnumerator> Enumerators);
}

/** The class constructor of a native class: runs its default constructor on the object under construction. */
template <class T>
void InternalConstructor(const FObjectInitializer& X)
{
	T::__DefaultConstructor(X);
}

#define ORLIX_INTRINSIC_CONCAT_INNER(A, B) A##B
#define ORLIX_INTRINSIC_CONCAT(A, B) ORLIX_INTRINSIC_CONCAT_INNER(A, B)

/**
 * Defines what TClass::StaticClass() returns. The trailing code is the body of a function of `UClass* Class` that
 * registers the class's native properties (see AddNativeProperty) and sets metadata.
 */
#define IMPLEMENT_CORE_INTRINSIC_CLASS(TClass, TSuperClass, ...) \
	UClass* TClass::GetPrivateStaticClass() \
	{ \
		static UClass* Class = nullptr; \
		if (!Class) \
		{ \
			UE::CoreUObject::Private::GetPrivateStaticClassBody(TClass::StaticPackage(), &TEXT(#TClass)[1], Class, &InternalConstructor<TClass>, \
				sizeof(TClass), alignof(TClass), TClass::StaticClassFlags, &TSuperClass::StaticClass, [](UClass* Class) __VA_ARGS__); \
		} \
		return Class; \
	} \
	static UE::CoreUObject::Private::FDeferredRegistration ORLIX_INTRINSIC_CONCAT(GRegister, TClass)([]() -> UObject* { return TClass::StaticClass(); });

/** Defines TStruct::StaticStruct() for a C++ structure; the code registers its properties. */
#define IMPLEMENT_INTRINSIC_STRUCT(TStruct, TPackage, ...) \
	UScriptStruct* TStruct::StaticStruct() \
	{ \
		static UScriptStruct* Struct = nullptr; \
		if (!Struct) \
		{ \
			UE::CoreUObject::Private::MakeIntrinsicStruct(TPackage, &TEXT(#TStruct)[1], new TCppStructOps<TStruct>(), \
				[](UScriptStruct* Struct) __VA_ARGS__, Struct); \
		} \
		return Struct; \
	} \
	static UE::CoreUObject::Private::FDeferredRegistration ORLIX_INTRINSIC_CONCAT(GRegister, TStruct)([]() -> UObject* { return TStruct::StaticStruct(); });

/** Defines StaticEnum<TEnum>() for a C++ enum from its enumerators' short names and values. */
#define IMPLEMENT_INTRINSIC_ENUM(TEnum, TPackage, TName, CppForm, ...) \
	template <> \
	DLLEXPORT UEnum* StaticEnum<TEnum>() \
	{ \
		static UEnum* Enum = UE::CoreUObject::Private::MakeIntrinsicEnum(TPackage, TEXT(TName), TEXT(#TEnum), CppForm, __VA_ARGS__); \
		return Enum; \
	} \
	static UE::CoreUObject::Private::FDeferredRegistration ORLIX_INTRINSIC_CONCAT(GRegisterEnum, __COUNTER__)([]() -> UObject* { return StaticEnum<TEnum>(); });
