#pragma once

// Registration of the reflection of native (C++) classes and structures of the stand-in: what the engine's
// header tool generates. Used in IMPLEMENT_CORE_INTRINSIC_CLASS / IMPLEMENT_INTRINSIC_STRUCT bodies:
//
//     IMPLEMENT_CORE_INTRINSIC_CLASS(UEdGraph, UObject, {
//         UE::CoreUObject::AddNativeProperty(Class, TEXT("Nodes"), &UEdGraph::Nodes);
//     })

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "Templates/SubclassOf.h"
#include "UObject/EnumProperty.h"
#include "UObject/ScriptInterface.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include <bit>
#include <cstddef>

DECLARE_BASE_STRUCTURE(FGuid)

namespace UE::CoreUObject
{
	template <typename T>
	struct TPropertyFactory;

	namespace Private
	{
		/** Set and map operations on a native TSet<T>. */
		template <typename T>
		struct TNativeSetOps final : FScriptContainerOps
		{
			using SetType = TSet<T>;
			int32 Size() const override { return sizeof(SetType); }
			int32 Alignment() const override { return alignof(SetType); }
			void Construct(void* Dest) const override { ::new (Dest) SetType(); }
			void Destruct(void* Dest) const override { static_cast<SetType*>(Dest)->~SetType(); }
			int32 Num(const void* Container) const override { return static_cast<const SetType*>(Container)->Num(); }
			void Empty(void* Container) const override { static_cast<SetType*>(Container)->Empty(); }
			void ForEach(const void* Container, const TFunctionRef<void(const void*, const void*)>& Visit) const override
			{
				for (const T& Element : *static_cast<const SetType*>(Container))
				{
					Visit(&Element, nullptr);
				}
			}
			void Add(void* Container, const void* Key, const void* Value) const override { static_cast<SetType*>(Container)->Add(*static_cast<const T*>(Key)); }
			const void* Find(const void* Container, const void* Key) const override { return static_cast<const SetType*>(Container)->Find(*static_cast<const T*>(Key)); }
		};

		template <typename K, typename V>
		struct TNativeMapOps final : FScriptContainerOps
		{
			using MapType = TMap<K, V>;
			int32 Size() const override { return sizeof(MapType); }
			int32 Alignment() const override { return alignof(MapType); }
			void Construct(void* Dest) const override { ::new (Dest) MapType(); }
			void Destruct(void* Dest) const override { static_cast<MapType*>(Dest)->~MapType(); }
			int32 Num(const void* Container) const override { return static_cast<const MapType*>(Container)->Num(); }
			void Empty(void* Container) const override { static_cast<MapType*>(Container)->Empty(); }
			void ForEach(const void* Container, const TFunctionRef<void(const void*, const void*)>& Visit) const override
			{
				for (const TPair<K, V>& Pair : *static_cast<const MapType*>(Container))
				{
					Visit(&Pair.Key, &Pair.Value);
				}
			}
			void Add(void* Container, const void* Key, const void* Value) const override
			{
				static_cast<MapType*>(Container)->Add(*static_cast<const K*>(Key), *static_cast<const V*>(Value));
			}
			const void* Find(const void* Container, const void* Key) const override { return static_cast<const MapType*>(Container)->Find(*static_cast<const K*>(Key)); }
		};

		template <typename T>
		concept CObjectType = std::is_base_of_v<UObject, T>;

		template <typename T>
		concept CReflectedStruct = requires { StaticStructOf<T>(); };

		template <typename T>
		FProperty* MakeObjectProperty(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			if constexpr (std::is_same_v<T, UClass>)
			{
				return new FClassProperty(Owner, Name, RF_Public, Offset, Flags, UObject::StaticClass());
			}
			else
			{
				return new FObjectProperty(Owner, Name, RF_Public, Offset, Flags, T::StaticClass());
			}
		}
	}

#define ORLIX_SIMPLE_PROPERTY_FACTORY(TCpp, TProperty) \
	template <> \
	struct TPropertyFactory<TCpp> \
	{ \
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags) { return new TProperty(Owner, Name, RF_Public, Offset, Flags); } \
	};

	ORLIX_SIMPLE_PROPERTY_FACTORY(bool, FBoolProperty)
	ORLIX_SIMPLE_PROPERTY_FACTORY(int8, FInt8Property)
	ORLIX_SIMPLE_PROPERTY_FACTORY(int16, FInt16Property)
	ORLIX_SIMPLE_PROPERTY_FACTORY(int32, FIntProperty)
	ORLIX_SIMPLE_PROPERTY_FACTORY(int64, FInt64Property)
	ORLIX_SIMPLE_PROPERTY_FACTORY(uint8, FByteProperty)
	ORLIX_SIMPLE_PROPERTY_FACTORY(uint16, FUInt16Property)
	ORLIX_SIMPLE_PROPERTY_FACTORY(uint32, FUInt32Property)
	ORLIX_SIMPLE_PROPERTY_FACTORY(uint64, FUInt64Property)
	ORLIX_SIMPLE_PROPERTY_FACTORY(float, FFloatProperty)
	ORLIX_SIMPLE_PROPERTY_FACTORY(double, FDoubleProperty)
	ORLIX_SIMPLE_PROPERTY_FACTORY(FName, FNameProperty)
	ORLIX_SIMPLE_PROPERTY_FACTORY(FString, FStrProperty)
	ORLIX_SIMPLE_PROPERTY_FACTORY(FText, FTextProperty)
#undef ORLIX_SIMPLE_PROPERTY_FACTORY

	template <Private::CObjectType T>
	struct TPropertyFactory<T*>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags) { return Private::MakeObjectProperty<T>(Owner, Name, Offset, Flags); }
	};

	template <Private::CObjectType T>
	struct TPropertyFactory<TObjectPtr<T>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags) { return Private::MakeObjectProperty<T>(Owner, Name, Offset, Flags | CPF_UObjectWrapper); }
	};

	template <typename T>
	struct TPropertyFactory<TSubclassOf<T>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			return new FClassProperty(Owner, Name, RF_Public, Offset, Flags | CPF_UObjectWrapper, T::StaticClass());
		}
	};

	template <typename T>
	struct TPropertyFactory<TScriptInterface<T>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			return new FInterfaceProperty(Owner, Name, RF_Public, Offset, Flags | CPF_UObjectWrapper, T::UClassType::StaticClass());
		}
	};

	template <typename T>
	struct TPropertyFactory<TWeakObjectPtr<T>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			return new FWeakObjectProperty(Owner, Name, RF_Public, Offset, Flags | CPF_UObjectWrapper, T::StaticClass());
		}
	};

	template <typename T>
	struct TPropertyFactory<TSoftObjectPtr<T>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			return new FSoftObjectProperty(Owner, Name, RF_Public, Offset, Flags | CPF_UObjectWrapper, T::StaticClass());
		}
	};

	template <typename T>
	struct TPropertyFactory<TSoftClassPtr<T>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			return new FSoftClassProperty(Owner, Name, RF_Public, Offset, Flags | CPF_UObjectWrapper, T::StaticClass());
		}
	};

	template <typename E>
	struct TPropertyFactory<TEnumAsByte<E>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			return new FByteProperty(Owner, Name, RF_Public, Offset, Flags, StaticEnum<E>());
		}
	};

	template <typename T>
		requires std::is_enum_v<T>
	struct TPropertyFactory<T>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			FEnumProperty* Property = new FEnumProperty(Owner, Name, RF_Public, Offset, Flags, StaticEnum<T>());
			Property->AddCppProperty(TPropertyFactory<std::underlying_type_t<T>>::Create(Property, Name, 0, CPF_None));
			return Property;
		}
	};

	template <typename T>
		requires(!std::is_enum_v<T> && Private::CReflectedStruct<T>)
	struct TPropertyFactory<T>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			return new FStructProperty(Owner, Name, RF_Public, Offset, Flags, StaticStructOf<T>());
		}
	};

	template <typename T>
	struct TPropertyFactory<TArray<T>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			FArrayProperty* Array = new FArrayProperty(Owner, Name, RF_Public, Offset, Flags);
			Array->AddCppProperty(TPropertyFactory<T>::Create(Array, Name, 0, Flags & CPF_UObjectWrapper));
			return Array;
		}
	};

	template <typename T>
	struct TPropertyFactory<TSet<T>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			FSetProperty* Set = new FSetProperty(Owner, Name, RF_Public, Offset, Flags, new Private::TNativeSetOps<T>());
			Set->AddCppProperty(TPropertyFactory<T>::Create(Set, Name, 0, CPF_None));
			return Set;
		}
	};

	template <typename K, typename V>
	struct TPropertyFactory<TMap<K, V>>
	{
		static FProperty* Create(FFieldVariant Owner, FName Name, int32 Offset, EPropertyFlags Flags)
		{
			FMapProperty* Map = new FMapProperty(Owner, Name, RF_Public, Offset, Flags, new Private::TNativeMapOps<K, V>());
			Map->AddCppProperty(TPropertyFactory<K>::Create(Map, FName(Name.ToString() + TEXT("_Key")), 0, CPF_None));
			Map->AddCppProperty(TPropertyFactory<V>::Create(Map, Name, 0, CPF_None));
			return Map;
		}
	};

	/**
	 * Registers a native member of a class or structure as a reflected property at its C++ offset. Fixed
	 * arrays (T Member[N]) become properties with ArrayDim N. Returns the property (for metadata).
	 */
	template <typename OwnerType, typename MemberType>
	FProperty* AddNativeProperty(UStruct* Owner, const TCHAR* Name, MemberType OwnerType::*Member, EPropertyFlags Flags = CPF_None)
	{
		// A pointer to a data member holds the member's byte offset in the Itanium C++ ABI that g++ uses.
		static_assert(sizeof(Member) == sizeof(std::ptrdiff_t), "unexpected pointer-to-member representation");
		const int32 Offset = static_cast<int32>(std::bit_cast<std::ptrdiff_t>(Member));
		FProperty* Property;
		if constexpr (std::is_array_v<MemberType>)
		{
			using ElementType = std::remove_extent_t<MemberType>;
			Property = TPropertyFactory<ElementType>::Create(Owner, FName(Name), Offset, Flags);
			Property->ArrayDim = static_cast<int32>(std::extent_v<MemberType>);
		}
		else
		{
			Property = TPropertyFactory<MemberType>::Create(Owner, FName(Name), Offset, Flags);
		}
		Owner->AddCppProperty(Property);
		return Property;
	}

	/**
	 * Registers a one-bit bool bit field (uint32 bFlag:1) of a class or structure. A bit field has no member
	 * pointer: as the engine's header tool does, SetBit sets it on a zeroed block the size of the owner, and the
	 * one byte that changed gives the property's offset and bit. Use ORLIX_NATIVE_BITFIELD_SETTER for SetBit.
	 */
	template <typename OwnerType>
	FBoolProperty* AddNativeBitfieldProperty(UStruct* Owner, const TCHAR* Name, void (*SetBit)(void*), EPropertyFlags Flags = CPF_None)
	{
		void* Probe = ::operator new(sizeof(OwnerType), std::align_val_t{alignof(OwnerType)});
		FMemory::Memzero(Probe, sizeof(OwnerType));
		SetBit(Probe);
		int32 Offset = 0;
		while (Offset < static_cast<int32>(sizeof(OwnerType)) - 1 && static_cast<const uint8*>(Probe)[Offset] == 0)
		{
			++Offset;
		}
		const uint8 Mask = static_cast<const uint8*>(Probe)[Offset];
		::operator delete(Probe, std::align_val_t{alignof(OwnerType)});
		check(Mask != 0);
		FBoolProperty* Property = new FBoolProperty(Owner, FName(Name), RF_Public, Offset, Flags);
		Property->SetBoolSize(sizeof(uint8), false, Mask);
		Owner->AddCppProperty(Property);
		return Property;
	}
}

namespace UE::CoreUObject
{
	/**
	 * Registers a native function of a class: a UFunction named Name whose thunk is Func (what the header tool
	 * writes for a UFUNCTION). Add its parameters with AddNativeParameter, then call StaticLink on it.
	 */
	COREUOBJECT_API UFunction* AddNativeFunction(UClass* Class, const TCHAR* Name, FNativeFuncPtr Func, EFunctionFlags Flags);

	/** Appends a parameter of C++ type T to a native function; the return value is the one flagged CPF_ReturnParm, last. */
	template <typename T>
	FProperty* AddNativeParameter(UFunction* Function, const TCHAR* Name, EPropertyFlags Flags)
	{
		FProperty* Property = TPropertyFactory<T>::Create(Function, FName(Name), 0, Flags | CPF_Parm);
		Function->AddCppProperty(Property);
		return Property;
	}
}

/** The SetBit function of AddNativeBitfieldProperty for a bit-field member of a class (the block is no constructed object). */
#define ORLIX_NATIVE_BITFIELD_SETTER(TOwner, Member) \
	[] { \
		struct FSetBit \
		{ \
			__attribute__((no_sanitize("vptr"))) static void Set(void* Object) { static_cast<TOwner*>(Object)->Member = 1; } \
		}; \
		return &FSetBit::Set; \
	}()
namespace UE::CoreUObject
{
	/**
	 * Registers a C++ interface base of a native class: objects of the class answer GetInterfaceAddress for
	 * the interface's class with the address of that base (the engine's compiled-in interface entry).
	 */
	template <typename ClassType, typename InterfaceType>
	void AddNativeInterface(UClass* Class)
	{
		// The offset of the base inside the class, from a non-null address as the engine's VTABLE_OFFSET does.
		constexpr std::ptrdiff_t Probe = 0x1000;
		const std::ptrdiff_t Offset = reinterpret_cast<std::ptrdiff_t>(static_cast<InterfaceType*>(reinterpret_cast<ClassType*>(Probe))) - Probe;
		Class->Interfaces.Add(FImplementedInterface(InterfaceType::UClassType::StaticClass(), static_cast<int32>(Offset), false));
	}
}

#define DECLARE_INTRINSIC_ENUM(TEnum, TRequiredAPI) \
	template <> \
	TRequiredAPI UEnum* StaticEnum<TEnum>();
