#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Field.h"
#include "UObject/PropertyPortFlags.h"
#include "Misc/FeedbackContext.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/ScriptInterface.h"
#include "UObject/SparseDelegate.h"

namespace EFieldIteratorFlags
{
	enum SuperClassFlags { ExcludeSuper = 0, IncludeSuper };
	enum DeprecatedPropertyFlags { ExcludeDeprecated = 0, IncludeDeprecated };
	enum InterfaceClassFlags { ExcludeInterfaces = 0, IncludeInterfaces };
}

/** The kinds of object reference a property may hold, as flags. */
enum class EPropertyObjectReferenceType : uint32
{
	None = 0,
	/** A reference that keeps its object alive (UObject*, TObjectPtr, an interface's object). */
	Strong = 1 << 0,
	/** TWeakObjectPtr: keeps nothing alive, yet a saved package names its object as it names a strong one. */
	Weak = 1 << 1,
};
ENUM_CLASS_FLAGS(EPropertyObjectReferenceType);

/**
 * A reflected property: a named value at an offset inside its container (an object, a structure value or
 * a function's parameter buffer), with flags, metadata and the engine's text forms.
 *
 * Properties a class gets from data (the engine catalogue, a Blueprint) live in the object's script block;
 * ContainerPtrToValuePtr finds them there when the container is an object.
 */
class FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField, CASTCLASS_FProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize);

	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	FName RepNotifyFunc;

	int32 GetSize() const { return ArrayDim * ElementSize; }
	int32 GetElementSize() const { return ElementSize; }
	COREUOBJECT_API virtual int32 GetMinAlignment() const { return 1; }
	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	/** True for a property laid out by Link rather than at a native offset. */
	bool IsInScriptBlock() const { return bInScriptBlock; }

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	void SetPropertyFlags(EPropertyFlags NewFlags) { PropertyFlags |= NewFlags; }
	void ClearPropertyFlags(EPropertyFlags NewFlags) { PropertyFlags &= ~NewFlags; }
	bool HasAnyPropertyFlags(uint64 FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) == FlagsToCheck; }

	/** Address of element ArrayIndex of this property inside Container. */
	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		return static_cast<ValueType*>(ContainerVoidPtrToValuePtrInternal(Container, ArrayIndex));
	}
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return static_cast<const ValueType*>(ContainerVoidPtrToValuePtrInternal(const_cast<void*>(Container), ArrayIndex));
	}

	// Value operations; Dest and Src address the first element.
	void InitializeValue(void* Dest) const
	{
		for (int32 Index = 0; Index < ArrayDim; ++Index)
		{
			InitializeValueInternal(static_cast<uint8*>(Dest) + Index * ElementSize);
		}
	}
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue(void* Dest) const
	{
		for (int32 Index = 0; Index < ArrayDim; ++Index)
		{
			DestroyValueInternal(static_cast<uint8*>(Dest) + Index * ElementSize);
		}
	}
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	COREUOBJECT_API void ClearValue(void* Data) const;
	void CopySingleValue(void* Dest, const void* Src) const
	{
		if (Dest != Src)
		{
			CopyValueInternal(Dest, Src);
		}
	}
	void CopyCompleteValue(void* Dest, const void* Src) const
	{
		if (Dest == Src)
		{
			return;
		}
		for (int32 Index = 0; Index < ArrayDim; ++Index)
		{
			CopyValueInternal(static_cast<uint8*>(Dest) + Index * ElementSize, static_cast<const uint8*>(Src) + Index * ElementSize);
		}
	}
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const { CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src)); }
	/** Compares one element each. */
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const
	{
		return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex), B ? ContainerPtrToValuePtr<void>(B, ArrayIndex) : nullptr, PortFlags);
	}

	/** Appends the text form of one element; DefaultValue (may be null) lets structures leave out defaults. */
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const
	{
		ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
	}
	void ExportTextItem_InContainer(FString& ValueStr, const void* Container, const void* DefaultContainer, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const
	{
		ExportTextItem(ValueStr, ContainerPtrToValuePtr<void>(Container), DefaultContainer ? ContainerPtrToValuePtr<void>(DefaultContainer) : nullptr, Parent,
			PortFlags, ExportRootScope);
	}
	COREUOBJECT_API bool ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const;
	COREUOBJECT_API bool ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const;

	/**
	 * Reads one element from text. Returns the text after the value, or null when the text is not a valid
	 * value, in which case the value is unchanged and the reason went to ErrorText.
	 */
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText = static_cast<FOutputDevice*>(GWarn)) const
	{
		if (!Buffer)
		{
			return nullptr;
		}
		while (*Buffer && FChar::IsWhitespace(*Buffer))
		{
			++Buffer;
		}
		return ImportTextItem(Buffer, PropertyPtr, OwnerObject, PortFlags, ErrorText ? ErrorText : static_cast<FOutputDevice*>(GWarn));
	}
	const TCHAR* ImportText_InContainer(const TCHAR* Buffer, void* Container, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText = static_cast<FOutputDevice*>(GWarn)) const
	{
		return ImportText_Direct(Buffer, ContainerPtrToValuePtr<void>(Container), OwnerObject, PortFlags, ErrorText);
	}

	/** The C++ type ("int32", "TArray"); the template argument goes to ExtendedTypeText ("<int32>"). */
	COREUOBJECT_API virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const = 0;
	/** Same kind and same referenced types. */
	COREUOBJECT_API virtual bool SameType(const FProperty* Other) const;
	virtual bool ContainsObjectReference() const { return false; }
	/**
	 * Hands every object referenced by the value at Data, through references of the Types kinds, to Visit (garbage
	 * collection asks for strong ones, saving for weak ones as well).
	 */
	virtual void VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit,
		EPropertyObjectReferenceType Types = EPropertyObjectReferenceType::Strong) const
	{
	}
	/** Rewrites object references inside the value at Data through Remap. */
	virtual void RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const {}

	/** Refreshes sizes taken from other types (structures that were laid out later), keeping the offset. */
	void LinkWithoutChangingOffset(FArchive& Ar)
	{
		LinkInternal(Ar);
	}
	/** Refreshes sizes and places the property after what its owner laid out so far; returns where it ends. */
	int32 Link(FArchive& Ar)
	{
		LinkInternal(Ar);
		return SetupOffset();
	}
	/** Places a property that has no native offset; called by UClass::Link. */
	void SetScriptBlockOffset(int32 InOffset) { Offset_Internal = InOffset; bInScriptBlock = true; }

	// Single-element operations each kind implements.
	virtual void CopyValueInternal(void* Dest, const void* Src) const = 0;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const = 0;
	/** Reads one element into Data; Buffer already points at the value (white space skipped). */
	virtual const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const = 0;

private:
	COREUOBJECT_API int32 SetupOffset();

protected:
	COREUOBJECT_API virtual void LinkInternal(FArchive& Ar) {}
	virtual void InitializeValueInternal(void* Dest) const = 0;
	virtual void DestroyValueInternal(void* Dest) const = 0;

private:
	COREUOBJECT_API void* ContainerVoidPtrToValuePtrInternal(void* Container, int32 ArrayIndex) const;

	int32 Offset_Internal = 0;
	bool bInScriptBlock = false;
};

/** Base of the number kinds. */
class FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty, CASTCLASS_FNumericProperty, COREUOBJECT_API)

public:
	using FProperty::FProperty;

	COREUOBJECT_API virtual bool IsFloatingPoint() const { return false; }
	COREUOBJECT_API virtual bool IsInteger() const { return true; }
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }
	COREUOBJECT_API virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	COREUOBJECT_API virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	COREUOBJECT_API FString GetNumericPropertyValueToString(const void* Data) const;
};

/** A number of C++ type T (int8, int32, int64, uint32, float, double); the byte kind is FByteProperty. */
template <typename T>
class TProperty_Numeric : public FNumericProperty
{
public:
	using TCppType = T;

	TProperty_Numeric(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags)
		: FNumericProperty(InOwner, InName, InObjectFlags, InOffset, InFlags | CPF_IsPlainOldData | CPF_ZeroConstructor | CPF_NoDestructor, sizeof(T))
	{
	}

	int32 GetMinAlignment() const override { return alignof(T); }
	bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	bool IsInteger() const override { return std::is_integral_v<T>; }
	int64 GetSignedIntPropertyValue(const void* Data) const override { return static_cast<int64>(*static_cast<const T*>(Data)); }
	double GetFloatingPointPropertyValue(const void* Data) const override { return static_cast<double>(*static_cast<const T*>(Data)); }
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<T*>(Data) = static_cast<T>(Value); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override
	{
		return *static_cast<const T*>(A) == (B ? *static_cast<const T*>(B) : T(0));
	}
	void InitializeValueInternal(void* Dest) const override { *static_cast<T*>(Dest) = T(0); }
	void DestroyValueInternal(void* Dest) const override {}
	void CopyValueInternal(void* Dest, const void* Src) const override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override
	{
		ValueStr += GetNumericPropertyValueToString(PropertyValue);
	}
	COREUOBJECT_API const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

#define DECLARE_NUMERIC_PROPERTY(TClass, TCpp, CppName, TCastFlag) \
	class COREUOBJECT_API TClass : public TProperty_Numeric<TCpp> \
	{ \
		DECLARE_FIELD(TClass, FNumericProperty, TCastFlag, COREUOBJECT_API) \
	public: \
		using TProperty_Numeric<TCpp>::TProperty_Numeric; \
		FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT(CppName); } \
	};

DECLARE_NUMERIC_PROPERTY(FInt8Property, int8, "int8", CASTCLASS_FInt8Property)
DECLARE_NUMERIC_PROPERTY(FInt16Property, int16, "int16", CASTCLASS_FInt16Property)
DECLARE_NUMERIC_PROPERTY(FIntProperty, int32, "int32", CASTCLASS_FIntProperty)
DECLARE_NUMERIC_PROPERTY(FInt64Property, int64, "int64", CASTCLASS_FInt64Property)
DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16", CASTCLASS_FUInt16Property)
DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32", CASTCLASS_FUInt32Property)
DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64", CASTCLASS_FUInt64Property)
DECLARE_NUMERIC_PROPERTY(FFloatProperty, float, "float", CASTCLASS_FFloatProperty)
DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double, "double", CASTCLASS_FDoubleProperty)

/** A byte, optionally holding the value of an enumeration (TEnumAsByte). */
class FByteProperty : public TProperty_Numeric<uint8>
{
	DECLARE_FIELD(FByteProperty, FNumericProperty, CASTCLASS_FByteProperty, COREUOBJECT_API)

public:
	FByteProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum = nullptr)
		: TProperty_Numeric<uint8>(InOwner, InName, InObjectFlags, InOffset, InFlags), Enum(InEnum)
	{
	}

	TObjectPtr<UEnum> Enum;

	UEnum* GetIntPropertyEnum() const override { return Enum; }
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool SameType(const FProperty* Other) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/** A bool ("True"/"False" in text). */
class FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty, CASTCLASS_FBoolProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FBoolProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags);

	/**
	 * Makes the property a bit field (uint32 bFlag:1) when bIsNativeBool is false: InBitMask is the bit inside the
	 * InSize bytes that start at the property's offset. A native bool reads and writes its whole byte.
	 */
	COREUOBJECT_API void SetBoolSize(uint32 InSize, bool bIsNativeBool = false, uint32 InBitMask = 0);

	bool GetPropertyValue(const void* A) const
	{
		return FieldMask == NativeFieldMask ? *static_cast<const bool*>(A) : (static_cast<const uint8*>(A)[ByteOffset] & FieldMask) != 0;
	}
	void SetPropertyValue(void* A, bool Value) const
	{
		if (FieldMask == NativeFieldMask)
		{
			*static_cast<bool*>(A) = Value;
			return;
		}
		uint8& Byte = static_cast<uint8*>(A)[ByteOffset];
		Byte = Value ? uint8(Byte | FieldMask) : uint8(Byte & ~FieldMask);
	}
	bool GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const { return GetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex)); }
	void SetPropertyValue_InContainer(void* Container, bool Value, int32 ArrayIndex = 0) const { SetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value); }
	bool IsNativeBool() const { return FieldMask == NativeFieldMask; }
	uint8 GetFieldMask() const { return FieldMask; }

	int32 GetMinAlignment() const override { return alignof(bool); }
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("bool"); }
	// A bit field touches only its own bit: the other bits of the byte belong to other members.
	void InitializeValueInternal(void* Dest) const override { SetPropertyValue(Dest, false); }
	void DestroyValueInternal(void* Dest) const override {}
	void CopyValueInternal(void* Dest, const void* Src) const override { SetPropertyValue(Dest, GetPropertyValue(Src)); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;

private:
	static constexpr uint8 NativeFieldMask = 0xFF;
	uint8 ByteOffset = 0;
	uint8 FieldMask = NativeFieldMask;
};

/** Reading and writing a value of a property's C++ type at an address. */
template <typename InTCppType>
class TPropertyTypeFundamentals
{
public:
	typedef InTCppType TCppType;

	static FORCEINLINE TCppType const* GetPropertyValuePtr(void const* A) { return static_cast<TCppType const*>(A); }
	static FORCEINLINE TCppType* GetPropertyValuePtr(void* A) { return static_cast<TCppType*>(A); }
	static FORCEINLINE TCppType const& GetPropertyValue(void const* A) { return *GetPropertyValuePtr(A); }
	static FORCEINLINE void SetPropertyValue(void* A, TCppType const& Value) { *GetPropertyValuePtr(A) = Value; }
};

/** Shared operations of the kinds whose C++ value type is a class with constructors (names, strings, texts, ...). */
template <typename T, typename TBase = FProperty>
class TProperty_WithValue : public TBase, public TPropertyTypeFundamentals<T>
{
public:
	using TCppType = T;
	using TTypeFundamentals = TPropertyTypeFundamentals<T>;

	template <typename... ArgTypes>
	TProperty_WithValue(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, ArgTypes&&... Args)
		: TBase(InOwner, InName, InObjectFlags, InOffset, InFlags, sizeof(T), Forward<ArgTypes>(Args)...)
	{
	}

	const T& GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return TTypeFundamentals::GetPropertyValue(this->template ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	void SetPropertyValue_InContainer(void* Container, const T& Value, int32 ArrayIndex = 0) const
	{
		TTypeFundamentals::SetPropertyValue(this->template ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
	}

	int32 GetMinAlignment() const override { return alignof(T); }
	void InitializeValueInternal(void* Dest) const override { ::new (Dest) T(); }
	void DestroyValueInternal(void* Dest) const override { static_cast<T*>(Dest)->~T(); }
	void CopyValueInternal(void* Dest, const void* Src) const override { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
};

/** An FName ("None" for the empty name). */
class FNameProperty : public TProperty_WithValue<FName>
{
	DECLARE_FIELD(FNameProperty, FProperty, CASTCLASS_FNameProperty, COREUOBJECT_API)

public:
	using TProperty_WithValue<FName>::TProperty_WithValue;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FName"); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/** An FString (quoted with escapes when delimited). */
class COREUOBJECT_API FStrProperty : public TProperty_WithValue<FString>
{
	DECLARE_FIELD(FStrProperty, FProperty, CASTCLASS_FStrProperty, COREUOBJECT_API)

public:
	using TProperty_WithValue<FString>::TProperty_WithValue;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FString"); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/** An FText: written INVTEXT("..."); reads INVTEXT, NSLOCTEXT, LOCTEXT, a quoted string or plain text. */
class FTextProperty : public TProperty_WithValue<FText>
{
	DECLARE_FIELD(FTextProperty, FProperty, CASTCLASS_FTextProperty, COREUOBJECT_API)

public:
	using TProperty_WithValue<FText>::TProperty_WithValue;
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return TEXT("FText"); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/** Base of the kinds that reference objects. */
class FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty, CASTCLASS_FObjectPropertyBase, COREUOBJECT_API)

public:
	COREUOBJECT_API FObjectPropertyBase(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize,
		UClass* InPropertyClass);

	TObjectPtr<UClass> PropertyClass;

	void SetPropertyClass(UClass* NewPropertyClass) { PropertyClass = NewPropertyClass; }
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	COREUOBJECT_API virtual UObject* GetObjectPropertyValue_InContainer(const void* ContainerAddress, int32 ArrayIndex = 0) const;
	COREUOBJECT_API void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const;
	COREUOBJECT_API void SetObjectPropertyValue_InContainer(void* ContainerAddress, UObject* Value, int32 ArrayIndex = 0) const;

	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	bool ContainsObjectReference() const override { return true; }
	/** "ClassPath'ObjectPath'" or "None", the engine's text form of an object reference. */
	COREUOBJECT_API static FString GetExportPath(const UObject* Object);
	/** Resolves "ClassPath'ObjectPath'", "Class'Path'" or a plain path: in memory first, else by loading. */
	COREUOBJECT_API static UObject* FindImportedObject(const FProperty* Property, UObject* OwnerObject, UClass* ObjectClass, UClass* RequiredMetaClass, const TCHAR* Text,
		uint32 PortFlags = 0);

protected:
	/** Stores the reference in the kind's own form (a pointer, a weak pointer, a path). */
	virtual void SetObjectPropertyValueUnchecked(void* PropertyValueAddress, UObject* Value) const = 0;
	/** Reads a reference; the object must be a PropertyClass (and a MetaClass class for class kinds). */
	const TCHAR* ImportObjectReference(const TCHAR* Buffer, UObject*& OutObject, UObject* OwnerObject, FOutputDevice* ErrorText, UClass* RequiredMetaClass) const;
};

/** A strong object pointer (UObject* or TObjectPtr<T>). */
class FObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase, CASTCLASS_FObjectProperty, COREUOBJECT_API)

public:
	FObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
		: FObjectPropertyBase(InOwner, InName, InObjectFlags, InOffset, InFlags | CPF_IsPlainOldData | CPF_ZeroConstructor | CPF_NoDestructor, sizeof(UObject*), InClass)
	{
	}

	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override { return *static_cast<UObject* const*>(PropertyValueAddress); }
	COREUOBJECT_API UObject* GetObjectPropertyValue_InContainer(const void* ContainerAddress, int32 ArrayIndex = 0) const override;
	UObject* GetPropertyValue(const void* A) const { return GetObjectPropertyValue(A); }

	int32 GetMinAlignment() const override { return alignof(UObject*); }
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValueInternal(void* Dest) const override { *static_cast<UObject**>(Dest) = nullptr; }
	void DestroyValueInternal(void* Dest) const override {}
	void CopyValueInternal(void* Dest, const void* Src) const override { *static_cast<UObject**>(Dest) = *static_cast<UObject* const*>(Src); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
	void VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit,
		EPropertyObjectReferenceType Types = EPropertyObjectReferenceType::Strong) const override;
	void RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const override;

protected:
	void SetObjectPropertyValueUnchecked(void* PropertyValueAddress, UObject* Value) const override { *static_cast<UObject**>(PropertyValueAddress) = Value; }
};

/** A class reference (UClass*, TSubclassOf<T>); the class must derive from MetaClass. */
class FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty, CASTCLASS_FClassProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FClassProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);

	TObjectPtr<UClass> MetaClass;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/** A weak object pointer (TWeakObjectPtr<T>). */
class FWeakObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase, CASTCLASS_FWeakObjectProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FWeakObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InClass);

	COREUOBJECT_API UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;

	int32 GetMinAlignment() const override;
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValueInternal(void* Dest) const override;
	void DestroyValueInternal(void* Dest) const override;
	void CopyValueInternal(void* Dest, const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
	/** Weak references keep nothing alive, but saving still writes them. */
	void VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit,
		EPropertyObjectReferenceType Types = EPropertyObjectReferenceType::Strong) const override;
	void RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const override;

protected:
	COREUOBJECT_API void SetObjectPropertyValueUnchecked(void* PropertyValueAddress, UObject* Value) const override;
};

/** A soft reference by path (TSoftObjectPtr<T>); text form is the object path. */
class FSoftObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase, CASTCLASS_FSoftObjectProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FSoftObjectProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InClass);

	/** The object when it is in memory (soft references never load here). */
	COREUOBJECT_API UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;

	int32 GetMinAlignment() const override;
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void InitializeValueInternal(void* Dest) const override;
	void DestroyValueInternal(void* Dest) const override;
	void CopyValueInternal(void* Dest, const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;

protected:
	void SetObjectPropertyValueUnchecked(void* PropertyValueAddress, UObject* Value) const override;
};

/** A soft class reference (TSoftClassPtr<T>). */
class FSoftClassProperty : public FSoftObjectProperty
{
	DECLARE_FIELD(FSoftClassProperty, FSoftObjectProperty, CASTCLASS_FSoftClassProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FSoftClassProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);

	TObjectPtr<UClass> MetaClass;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
};

/** A structure value. */
class FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty, CASTCLASS_FStructProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FStructProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct);

	TObjectPtr<UScriptStruct> Struct;

	int32 GetMinAlignment() const override { return Struct->GetMinAlignment(); }
	void LinkInternal(FArchive& Ar) override { ElementSize = Struct->GetPropertiesSize(); }
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override { return Struct->GetStructCPPName(); }
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	COREUOBJECT_API bool ContainsObjectReference() const override;
	void VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit,
		EPropertyObjectReferenceType Types = EPropertyObjectReferenceType::Strong) const override;
	void RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const override;
	void InitializeValueInternal(void* Dest) const override { Struct->InitializeStruct(Dest); }
	void DestroyValueInternal(void* Dest) const override { Struct->DestroyStruct(Dest); }
	void CopyValueInternal(void* Dest, const void* Src) const override { Struct->CopyScriptStruct(Dest, Src); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/**
 * The memory of a dynamic array as TArray lays it out (data pointer, count, capacity, from FMemory), so
 * that array properties handle native TArray members and data-defined arrays alike.
 */
struct FScriptArray
{
	void* Data = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};
static_assert(sizeof(FScriptArray) == sizeof(TArray<int32>), "FScriptArray must match TArray's layout");

/** A dynamic array of Inner values (TArray<T>); text form "(a,b,c)". */
class FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty, CASTCLASS_FArrayProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FArrayProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags);
	COREUOBJECT_API ~FArrayProperty() override;

	/** The element property; owned by the array property. */
	FProperty* Inner = nullptr;
	COREUOBJECT_API void AddCppProperty(FProperty* Property);

	int32 GetMinAlignment() const override { return alignof(FScriptArray); }
	void LinkInternal(FArchive& Ar) override { Inner->Link(Ar); }
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
	void VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit,
		EPropertyObjectReferenceType Types = EPropertyObjectReferenceType::Strong) const override;
	void RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const override;
	void InitializeValueInternal(void* Dest) const override { ::new (Dest) FScriptArray(); }
	COREUOBJECT_API void DestroyValueInternal(void* Dest) const override;
	void CopyValueInternal(void* Dest, const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/** Element access to the array value of an FArrayProperty. */
class FScriptArrayHelper
{
public:
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Inner(InProperty->Inner), Array(static_cast<FScriptArray*>(const_cast<void*>(InArray))), ElementSize(InProperty->Inner->ElementSize)
	{
	}

	int32 Num() const { return Array->ArrayNum; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	uint8* GetRawPtr(int32 Index = 0)
	{
		check(Index >= 0 && Index < Array->ArrayNum);
		return SlotPtr(Index);
	}
	/** Appends default elements; returns the index of the first. */
	COREUOBJECT_API int32 AddValues(int32 Count);
	int32 AddValue() { return AddValues(1); }
	COREUOBJECT_API void RemoveValues(int32 Index, int32 Count = 1);
	COREUOBJECT_API void EmptyValues();
	COREUOBJECT_API void Resize(int32 NewNum);

private:
	void Reallocate(int32 NewMax);
	uint8* SlotPtr(int32 Index) const { return static_cast<uint8*>(Array->Data) + static_cast<SIZE_T>(Index) * ElementSize; }

	const FProperty* Inner;
	FScriptArray* Array;
	int32 ElementSize;
};

/**
 * Operations on the memory of a set or map value. Native TSet/TMap members and data-defined containers
 * have different memory, so a container property carries the operations that fit its memory.
 */
struct COREUOBJECT_API FScriptContainerOps
{
	virtual ~FScriptContainerOps() = default;
	virtual int32 Size() const = 0;
	virtual int32 Alignment() const = 0;
	virtual void Construct(void* Dest) const = 0;
	virtual void Destruct(void* Dest) const = 0;
	virtual int32 Num(const void* Container) const = 0;
	virtual void Empty(void* Container) const = 0;
	/** Visits entries in iteration order: the key (the element for sets) and the value (null for sets). */
	virtual void ForEach(const void* Container, const TFunctionRef<void(const void* Key, const void* Value)>& Visit) const = 0;
	/** Adds an entry, replacing the value of an equal key; Value is ignored for sets. */
	virtual void Add(void* Container, const void* Key, const void* Value) const = 0;
	/** The value of an entry whose key equals Key (the element itself for sets), or null. */
	virtual const void* Find(const void* Container, const void* Key) const = 0;
};

/** A set of elements (TSet<T>); text form "(a,b)". */
class FSetProperty : public FProperty
{
	DECLARE_FIELD(FSetProperty, FProperty, CASTCLASS_FSetProperty, COREUOBJECT_API)

public:
	/** Takes ownership of InOps; a null InOps gives the data-defined memory. */
	COREUOBJECT_API FSetProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, FScriptContainerOps* InOps);
	COREUOBJECT_API ~FSetProperty() override;

	FProperty* ElementProp = nullptr;
	COREUOBJECT_API void AddCppProperty(FProperty* Property);
	const FScriptContainerOps& GetOps() const { return *Ops; }

	int32 GetMinAlignment() const override { return Ops->Alignment(); }
	void LinkInternal(FArchive& Ar) override { ElementProp->Link(Ar); }
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	bool ContainsObjectReference() const override { return ElementProp->ContainsObjectReference(); }
	void VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit,
		EPropertyObjectReferenceType Types = EPropertyObjectReferenceType::Strong) const override;
	void RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const override;
	void InitializeValueInternal(void* Dest) const override { Ops->Construct(Dest); }
	void DestroyValueInternal(void* Dest) const override { Ops->Destruct(Dest); }
	void CopyValueInternal(void* Dest, const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;

private:
	FScriptContainerOps* Ops;
};

/** A map of keys to values (TMap<K, V>); text form "((Key, Value),(Key, Value))". */
class FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty, CASTCLASS_FMapProperty, COREUOBJECT_API)

public:
	/** Takes ownership of InOps; a null InOps gives the data-defined memory. */
	COREUOBJECT_API FMapProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, FScriptContainerOps* InOps);
	COREUOBJECT_API ~FMapProperty() override;

	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;
	/** The first call sets the key property, the second the value property. */
	COREUOBJECT_API void AddCppProperty(FProperty* Property);
	const FScriptContainerOps& GetOps() const { return *Ops; }

	int32 GetMinAlignment() const override { return Ops->Alignment(); }
	void LinkInternal(FArchive& Ar) override
	{
		KeyProp->Link(Ar);
		ValueProp->Link(Ar);
	}
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	bool ContainsObjectReference() const override { return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference(); }
	void VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit,
		EPropertyObjectReferenceType Types = EPropertyObjectReferenceType::Strong) const override;
	void RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const override;
	void InitializeValueInternal(void* Dest) const override { Ops->Construct(Dest); }
	void DestroyValueInternal(void* Dest) const override { Ops->Destruct(Dest); }
	void CopyValueInternal(void* Dest, const void* Src) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;

private:
	FScriptContainerOps* Ops;
};

/** A single-cast delegate (a dynamic delegate); text form "ObjectName.FunctionName". */
class FDelegateProperty : public TProperty_WithValue<FScriptDelegate>
{
	DECLARE_FIELD(FDelegateProperty, FProperty, CASTCLASS_FDelegateProperty, COREUOBJECT_API)

public:
	FDelegateProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignatureFunction)
		: TProperty_WithValue<FScriptDelegate>(InOwner, InName, InObjectFlags, InOffset, InFlags), SignatureFunction(InSignatureFunction)
	{
	}

	/** The function whose parameters a bound function must take. */
	UFunction* SignatureFunction = nullptr;

	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/**
 * Base of the multicast delegate kinds: a list of bound functions; text form "(Object.Function,Object.Function)",
 * "()" when nothing is bound. The kinds differ in where the list lives.
 */
class FMulticastDelegateProperty : public FProperty
{
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty, CASTCLASS_FMulticastDelegateProperty, COREUOBJECT_API)

public:
	FMulticastDelegateProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize,
		UFunction* InSignatureFunction)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InElementSize), SignatureFunction(InSignatureFunction)
	{
	}

	/** The function whose parameters every bound function must take. */
	UFunction* SignatureFunction = nullptr;

	/** The list of the value at PropertyValue; null for a sparse delegate nothing was ever bound to. */
	virtual const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const = 0;
	virtual void SetMulticastDelegate(void* PropertyValue, const FMulticastScriptDelegate& ScriptDelegate) const = 0;
	COREUOBJECT_API virtual void AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent = nullptr, void* PropertyValue = nullptr) const;
	COREUOBJECT_API virtual void RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent = nullptr, void* PropertyValue = nullptr) const;
	COREUOBJECT_API virtual void ClearDelegate(UObject* Parent = nullptr, void* PropertyValue = nullptr) const;

	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	ORLIX_STANDIN_API void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	ORLIX_STANDIN_API const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;

private:
	void* ValueAddress(UObject* Parent, void* PropertyValue) const;
};

/** A multicast delegate that keeps its list inside its owner (Blueprint event dispatchers are of this kind). */
class FMulticastInlineDelegateProperty : public FMulticastDelegateProperty
{
	DECLARE_FIELD(FMulticastInlineDelegateProperty, FMulticastDelegateProperty, CASTCLASS_FMulticastInlineDelegateProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FMulticastInlineDelegateProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
		UFunction* InSignatureFunction)
		: FMulticastDelegateProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, sizeof(FMulticastScriptDelegate), InSignatureFunction)
	{
	}

	COREUOBJECT_API const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const override { return static_cast<const FMulticastScriptDelegate*>(PropertyValue); }
	COREUOBJECT_API void SetMulticastDelegate(void* PropertyValue, const FMulticastScriptDelegate& ScriptDelegate) const override
	{
		*static_cast<FMulticastScriptDelegate*>(PropertyValue) = ScriptDelegate;
	}

	int32 GetMinAlignment() const override { return alignof(FMulticastScriptDelegate); }
	void InitializeValueInternal(void* Dest) const override { ::new (Dest) FMulticastScriptDelegate(); }
	void DestroyValueInternal(void* Dest) const override { static_cast<FMulticastScriptDelegate*>(Dest)->~FMulticastScriptDelegate(); }
	void CopyValueInternal(void* Dest, const void* Src) const override
	{
		*static_cast<FMulticastScriptDelegate*>(Dest) = *static_cast<const FMulticastScriptDelegate*>(Src);
	}
};

/**
 * A multicast delegate that takes one byte in its owner (FSparseDelegate); its list lives in
 * FSparseDelegateStorage. Native components declare their events this way (OnComponentHit, ...).
 */
class FMulticastSparseDelegateProperty : public FMulticastDelegateProperty
{
	DECLARE_FIELD(FMulticastSparseDelegateProperty, FMulticastDelegateProperty, CASTCLASS_FMulticastSparseDelegateProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FMulticastSparseDelegateProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
		UFunction* InSignatureFunction)
		: FMulticastDelegateProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, sizeof(FSparseDelegate), InSignatureFunction)
	{
	}

	COREUOBJECT_API const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const override;
	COREUOBJECT_API void SetMulticastDelegate(void* PropertyValue, const FMulticastScriptDelegate& ScriptDelegate) const override;

	int32 GetMinAlignment() const override { return alignof(FSparseDelegate); }
	void InitializeValueInternal(void* Dest) const override { ::new (Dest) FSparseDelegate(); }
	void DestroyValueInternal(void* Dest) const override { FSparseDelegateStorage::Clear(static_cast<FSparseDelegate*>(Dest)); }
	void CopyValueInternal(void* Dest, const void* Src) const override;
};

/** A reference to an object through an interface it implements (TScriptInterface<I>); text form as an object reference. */
class FInterfaceProperty : public TProperty_WithValue<FScriptInterface>
{
	DECLARE_FIELD(FInterfaceProperty, FProperty, CASTCLASS_FInterfaceProperty, COREUOBJECT_API)

public:
	FInterfaceProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass)
		: TProperty_WithValue<FScriptInterface>(InOwner, InName, InObjectFlags, InOffset, InFlags), InterfaceClass(InInterfaceClass)
	{
	}

	/** The interface the referenced object must implement. */
	TObjectPtr<UClass> InterfaceClass;

	void SetInterfaceClass(UClass* NewInterfaceClass) { InterfaceClass = NewInterfaceClass; }
	COREUOBJECT_API bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	bool ContainsObjectReference() const override { return true; }
	void VisitObjectReferences(const void* Data, const TFunctionRef<void(UObject*)>& Visit,
		EPropertyObjectReferenceType Types = EPropertyObjectReferenceType::Strong) const override;
	void RemapObjectReferences(void* Data, const TFunctionRef<UObject*(UObject*)>& Remap) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

/**
 * Iterates the fields of type T (properties or functions) of a struct: its own in declaration order,
 * then its super's, unless told otherwise.
 */
template <class T>
class TFieldIterator
{
public:
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper,
		EFieldIteratorFlags::DeprecatedPropertyFlags InDeprecatedFieldFlags = EFieldIteratorFlags::IncludeDeprecated,
		EFieldIteratorFlags::InterfaceClassFlags InInterfaceFieldFlags = EFieldIteratorFlags::ExcludeInterfaces)
		: Struct(InStruct), bIncludeSuper(InSuperClassFlags == EFieldIteratorFlags::IncludeSuper),
		  bIncludeDeprecated(InDeprecatedFieldFlags == EFieldIteratorFlags::IncludeDeprecated)
	{
		Field = FirstOf(Struct);
		SkipUnwanted();
	}

	explicit operator bool() const { return Field != nullptr; }
	bool operator!() const { return Field == nullptr; }
	void operator++()
	{
		Field = Field->Next;
		SkipUnwanted();
	}
	T* operator*() { return static_cast<T*>(Field); }
	T* operator->() { return static_cast<T*>(Field); }
	const UStruct* GetStruct() const { return Struct; }

private:
	using FieldType = std::conditional_t<std::is_base_of_v<FField, T>, FField, UField>;

	static FieldType* FirstOf(const UStruct* In)
	{
		if (!In)
		{
			return nullptr;
		}
		if constexpr (std::is_base_of_v<FField, T>)
		{
			return In->ChildProperties;
		}
		else
		{
			return In->Children;
		}
	}

	bool IsWanted() const
	{
		if constexpr (std::is_base_of_v<FField, T>)
		{
			return Field->template IsA<T>()
				&& (bIncludeDeprecated || !static_cast<const FProperty*>(static_cast<const FField*>(Field))->HasAnyPropertyFlags(CPF_Deprecated));
		}
		else
		{
			return Field->template IsA<T>();
		}
	}

	void SkipUnwanted()
	{
		for (;;)
		{
			while (Field && !IsWanted())
			{
				Field = Field->Next;
			}
			if (Field || !bIncludeSuper || !Struct)
			{
				return;
			}
			Struct = Struct->GetSuperStruct();
			if (!Struct)
			{
				return;
			}
			Field = FirstOf(Struct);
		}
	}

	const UStruct* Struct;
	FieldType* Field = nullptr;
	bool bIncludeSuper;
	bool bIncludeDeprecated;
};

/** A range over TFieldIterator, for range-based loops: for (FProperty* P : TFieldRange<FProperty>(Struct)). */
template <class T>
class TFieldRange
{
public:
	explicit TFieldRange(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper,
		EFieldIteratorFlags::DeprecatedPropertyFlags InDeprecatedFieldFlags = EFieldIteratorFlags::IncludeDeprecated)
		: Struct(InStruct), SuperClassFlags(InSuperClassFlags), DeprecatedFieldFlags(InDeprecatedFieldFlags)
	{
	}

	struct FIterator
	{
		TFieldIterator<T> It;
		bool operator!=(const FIterator&) const { return static_cast<bool>(It); }
		FIterator& operator++() { ++It; return *this; }
		T* operator*() { return *It; }
	};

	FIterator begin() const { return FIterator{TFieldIterator<T>(Struct, SuperClassFlags, DeprecatedFieldFlags)}; }
	FIterator end() const { return FIterator{TFieldIterator<T>(nullptr)}; }

private:
	const UStruct* Struct;
	EFieldIteratorFlags::SuperClassFlags SuperClassFlags;
	EFieldIteratorFlags::DeprecatedPropertyFlags DeprecatedFieldFlags;
};

/** Details of a property change handed to PostEditChangeProperty. */
struct FPropertyChangedEvent
{
	explicit FPropertyChangedEvent(FProperty* InProperty) : Property(InProperty), MemberProperty(InProperty) {}
	FName GetPropertyName() const { return Property ? Property->GetFName() : NAME_None; }
	FName GetMemberPropertyName() const { return MemberProperty ? MemberProperty->GetFName() : NAME_None; }

	FProperty* Property = nullptr;
	FProperty* MemberProperty = nullptr;
};

inline bool UObject::IsBasedOnArchetype(const UObject* const SomeObject) const
{
	if (SomeObject == this)
	{
		return false;
	}
	for (const UObject* Template = GetArchetype(); Template; Template = Template->GetArchetype())
	{
		if (Template == SomeObject)
		{
			return true;
		}
	}
	return false;
}
