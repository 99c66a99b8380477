/*
 * Type-erased callables: an owning copyable one, an owning move-only one and a non-owning
 * reference. The three share one base that pairs a function pointer, generated for the concrete
 * callable type, with a storage policy that keeps either a heap copy or just an address.
 * Construction binds the storage first and sets the function pointer after, so a non-null pointer
 * means that the storage holds something; copying, resetting and destruction test that pointer. A
 * call hands the stored address and the arguments to the function pointer, which casts the address
 * back to the concrete type.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

template <typename FuncType> class TFunction;
template <typename FuncType> class TUniqueFunction;
template <typename FuncType> class TFunctionRef;

// These traits match the exact type only, so strip references and const first, as the constraints
// below do with std::decay_t: TIsTFunction<const TFunction<T>> gives false.
template <typename T> struct TIsTFunction { enum { Value = false }; };
template <typename T> struct TIsTFunction<TFunction<T>> { enum { Value = true }; };
template <typename T> struct TIsTUniqueFunction { enum { Value = false }; };
template <typename T> struct TIsTUniqueFunction<TUniqueFunction<T>> { enum { Value = true }; };
template <typename T> struct TIsTFunctionRef { enum { Value = false }; };
template <typename T> struct TIsTFunctionRef<TFunctionRef<T>> { enum { Value = true }; };

namespace UE::Core::Private::Function
{
	// A callable the owning functions keep on the heap, behind one interface so that a copy can be made without
	// knowing its type.
	struct IFunctionOwnedObject
	{
		// Virtual because TFunctionStorage deletes through this interface, and the destructor of
		// the callable has to run.
		virtual ~IFunctionOwnedObject() = default;
		virtual void* GetAddress() = 0;
		virtual IFunctionOwnedObject* Clone() const = 0;
	};

	template <typename T, bool bUnique>
	struct TFunctionOwnedObject final : IFunctionOwnedObject
	{
		template <typename... ArgTypes>
		explicit TFunctionOwnedObject(ArgTypes&&... Args) : Obj(Forward<ArgTypes>(Args)...)
		{
		}
		void* GetAddress() override { return &Obj; }
		IFunctionOwnedObject* Clone() const override
		{
			if constexpr (bUnique)
			{
				// Unique functions are never copied; their callables need not be copyable.
				checkNoEntry();
				return nullptr;
			}
			else
			{
				// Clone is virtual, so this is compiled for a callable as soon as a TFunction
				// holds it: a move-only callable is rejected at compile time even if that
				// TFunction is never copied.
				return new TFunctionOwnedObject(Obj);
			}
		}

		T Obj;
	};

	// Whether a callable is an empty one (a null function pointer or an unset function), which binds nothing.
	template <typename T>
	bool IsBound(const T& Func)
	{
		// Only types with a null state are tested. Other functors need not convert to bool, so
		// they must not reach the test.
		if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || TIsTFunction<T>::Value || TIsTUniqueFunction<T>::Value)
		{
			return !!Func;
		}
		else
		{
			return true;
		}
	}

	// What TFunction (bUnique false) and TUniqueFunction (true) keep: their own copy of the callable.
	template <bool bUnique>
	struct TFunctionStorage
	{
		static constexpr bool bCanBeNull = true;

		TFunctionStorage() = default;
		TFunctionStorage(TFunctionStorage&& Other) : Owned(Exchange(Other.Owned, nullptr)) {}
		// Works across both bUnique values because Owned is the same interface pointer in each; a
		// TUniqueFunction takes over the heap object of a TFunction this way, without allocating.
		template <bool bOtherUnique>
		TFunctionStorage(TFunctionStorage<bOtherUnique>&& Other) : Owned(Exchange(Other.Owned, nullptr))
		{
		}
		TFunctionStorage(const TFunctionStorage&) = delete;
		TFunctionStorage& operator=(TFunctionStorage&&) = delete;
		TFunctionStorage& operator=(const TFunctionStorage&) = delete;
		~TFunctionStorage() { delete Owned; }

		// Returns null when there is nothing to bind, which tells the base's constructor to leave
		// Callable null. Owned is overwritten without a delete, so this and BindCopy are for
		// storage that holds nothing yet.
		template <typename FunctorType>
		void* Bind(FunctorType&& InFunc)
		{
			if (!IsBound(InFunc))
			{
				return nullptr;
			}
			Owned = new TFunctionOwnedObject<std::decay_t<FunctorType>, bUnique>(Forward<FunctorType>(InFunc));
			return Owned->GetAddress();
		}
		// Other must hold an object; the base tests Callable before it calls this. The clone keeps
		// the bUnique of its source, so copying a TFunction into a TUniqueFunction runs the
		// copying branch of Clone.
		template <bool bOtherUnique>
		void* BindCopy(const TFunctionStorage<bOtherUnique>& Other)
		{
			Owned = Other.Owned->Clone();
			return Owned->GetAddress();
		}
		void* GetPtr() const { return Owned ? Owned->GetAddress() : nullptr; }
		void Unbind()
		{
			delete Owned;
			Owned = nullptr;
		}

		IFunctionOwnedObject* Owned = nullptr;
	};

	// What TFunctionRef keeps: the address of a callable that outlives it.
	struct FFunctionRefStoragePolicy
	{
		static constexpr bool bCanBeNull = false;

		// Not null even for a null function pointer variable, since the address of the variable is
		// kept and not its value. The const removed here comes back in Invoke, which casts to the
		// type with its const.
		template <typename FunctorType>
		void* Bind(FunctorType&& InFunc)
		{
			Ptr = const_cast<void*>(static_cast<const void*>(std::addressof(InFunc)));
			return Ptr;
		}
		void* BindCopy(const FFunctionRefStoragePolicy& Other)
		{
			Ptr = Other.Ptr;
			return Ptr;
		}
		void* GetPtr() const { return Ptr; }
		void Unbind() const {}

		void* Ptr = nullptr;
	};

	// The call operator of every function type: a pointer to a function that invokes the stored callable, and the
	// storage that keeps it.
	template <typename StorageType, typename FuncType>
	struct TFunctionRefBase;

	template <typename StorageType, typename Ret, typename... ParamTypes>
	struct TFunctionRefBase<StorageType, Ret(ParamTypes...)>
	{
		template <typename OtherStorageType, typename OtherFuncType>
		friend struct TFunctionRefBase;

		TFunctionRefBase() = default;
		// Clearing Other.Callable matches its emptied storage: the moved-from function reads as
		// unset and its destructor does nothing.
		TFunctionRefBase(TFunctionRefBase&& Other) : Callable(Other.Callable), Storage(MoveTemp(Other.Storage))
		{
			static_assert(StorageType::bCanBeNull, "Unable to move non-nullable storage");
			Other.Callable = nullptr;
		}
		template <typename OtherStorage>
		TFunctionRefBase(TFunctionRefBase<OtherStorage, Ret(ParamTypes...)>&& Other)
			: Callable(Other.Callable)
			, Storage(MoveTemp(Other.Storage))
		{
			static_assert(OtherStorage::bCanBeNull, "Unable to move from non-nullable storage");
			Other.Callable = nullptr;
		}
		template <typename OtherStorage>
		TFunctionRefBase(const TFunctionRefBase<OtherStorage, Ret(ParamTypes...)>& Other) : Callable(Other.Callable)
		{
			if (Callable)
			{
				Storage.BindCopy(Other.Storage);
			}
		}
		// Repeats the template above because a template is never a copy constructor, and the
		// declared move constructor would otherwise leave this one implicitly deleted.
		TFunctionRefBase(const TFunctionRefBase& Other) : Callable(Other.Callable)
		{
			if (Callable)
			{
				Storage.BindCopy(Other.Storage);
			}
		}
		template <typename FunctorType>
		TFunctionRefBase(FunctorType&& InFunc)
		{
			// An empty callable leaves the function unset: a TFunction<void()> made from a null
			// void (*)() has IsSet() false.
			if (Storage.Bind(Forward<FunctorType>(InFunc)))
			{
				Callable = &Invoke<std::remove_reference_t<FunctorType>>;
			}
		}

		TFunctionRefBase& operator=(TFunctionRefBase&&) = delete;
		TFunctionRefBase& operator=(const TFunctionRefBase&) = delete;

		// Params are this call's own objects. They go on by reference and are forwarded once, in
		// Invoke, so type erasure adds no extra copy of a by-value argument. Being const here does
		// not protect the callable: a mutable lambda can still change its own state.
		Ret operator()(ParamTypes... Params) const
		{
			if constexpr (StorageType::bCanBeNull)
			{
				checkf(Callable, TEXT("Attempting to call an unbound TFunction!"));
			}
			return Callable(Storage.GetPtr(), Params...);
		}

		~TFunctionRefBase()
		{
			if (Callable)
			{
				// For the owning storages this also nulls Owned, so the storage's destructor,
				// which runs next, does not delete the object again.
				Storage.Unbind();
			}
		}

		void Reset()
		{
			if (Callable)
			{
				Storage.Unbind();
				Callable = nullptr;
			}
		}

	protected:
		bool IsSet() const { return !!Callable; }

		// The owning functions assign by exchanging bindings (the storages themselves are not assignable).
		void SwapBinding(TFunctionRefBase& Other)
		{
			static_assert(StorageType::bCanBeNull, "Unable to exchange non-nullable storage");
			// Both halves must change hands together, because each Callable casts to the type of
			// the object in its own storage.
			std::swap(Callable, Other.Callable);
			std::swap(Storage.Owned, Other.Storage.Owned);
		}

	private:
		// The owning storages keep the decayed callable (a function becomes a pointer to it); a reference keeps the
		// address of what it was given.
		template <typename FunctorType>
		static Ret Invoke(void* Obj, ParamTypes&... Params)
		{
			using StoredType = std::conditional_t<StorageType::bCanBeNull, std::decay_t<FunctorType>, FunctorType>;
			// A Ret of void accepts a callable that returns a value; the result is dropped here,
			// as a void function could not return it.
			if constexpr (std::is_void_v<Ret>)
			{
				std::invoke(*static_cast<StoredType*>(Obj), Forward<ParamTypes>(Params)...);
			}
			else
			{
				return std::invoke(*static_cast<StoredType*>(Obj), Forward<ParamTypes>(Params)...);
			}
		}

		// Non-null exactly while Storage is bound. Code that changes one has to change the other.
		Ret (*Callable)(void*, ParamTypes&...) = nullptr;
		StorageType Storage;
	};
}

// A non-owning reference to a callable, for a parameter that is called before the function returns.
template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)> final : public UE::Core::Private::Function::TFunctionRefBase<UE::Core::Private::Function::FFunctionRefStoragePolicy, Ret(ParamTypes...)>
{
	using Super = UE::Core::Private::Function::TFunctionRefBase<UE::Core::Private::Function::FFunctionRefStoragePolicy, Ret(ParamTypes...)>;

public:
	// Without the first constraint, a non-const TFunctionRef would match this template better than
	// the copy constructor, and the new reference would point at the other reference, not at its
	// callable. A TFunction is bound like any functor: it must outlive the reference, and an unset
	// one fails only when called.
	template <typename FunctorType>
		requires(!TIsTFunctionRef<std::decay_t<FunctorType>>::Value && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>, ParamTypes...>)
	TFunctionRef(FunctorType&& InFunc) : Super(Forward<FunctorType>(InFunc))
	{
	}

	// Declaring this suppresses the implicit move, so a temporary TFunctionRef is copied too and
	// the base's move constructor, with its static_assert, is not instantiated.
	TFunctionRef(const TFunctionRef&) = default;
	// Assigning would rebind the reference rather than assign through it: the engine forbids it, so does this.
	TFunctionRef& operator=(const TFunctionRef&) const = delete;
	~TFunctionRef() = default;
};

// A copyable callable that owns a copy of what it was given.
template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)> final : public UE::Core::Private::Function::TFunctionRefBase<UE::Core::Private::Function::TFunctionStorage<false>, Ret(ParamTypes...)>
{
	using Super = UE::Core::Private::Function::TFunctionRefBase<UE::Core::Private::Function::TFunctionStorage<false>, Ret(ParamTypes...)>;

public:
	TFunction(TYPE_OF_NULLPTR = nullptr) {}
	template <typename FunctorType>
		requires(!TIsTFunction<std::decay_t<FunctorType>>::Value && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>, ParamTypes...>)
	TFunction(FunctorType&& InFunc) : Super(Forward<FunctorType>(InFunc))
	{
		// A TFunctionRef satisfies the constraint and so stops here with a clear message. Owning
		// one would keep only an address, which can outlast the callable.
		static_assert(!TIsTFunctionRef<std::decay_t<FunctorType>>::Value, "Cannot construct a TFunction from a TFunctionRef");
	}

	TFunction(TFunction&&) = default;
	TFunction(const TFunction& Other) = default;
	~TFunction() = default;

	// Other leaves with the binding this function held, so the old callable lives until Other lets
	// go of it; for a temporary, that is the end of the full expression.
	TFunction& operator=(TFunction&& Other)
	{
		Super::SwapBinding(Other);
		return *this;
	}
	TFunction& operator=(const TFunction& Other)
	{
		// The copy is finished before this function changes, so self-assignment works. The old
		// callable is destroyed with Temp.
		TFunction Temp = Other;
		Super::SwapBinding(Temp);
		return *this;
	}
	TFunction& operator=(TYPE_OF_NULLPTR)
	{
		Super::Reset();
		return *this;
	}

	FORCEINLINE explicit operator bool() const { return Super::IsSet(); }
	FORCEINLINE bool IsSet() const { return Super::IsSet(); }
	FORCEINLINE bool operator==(TYPE_OF_NULLPTR) const { return !*this; }
};

// Like TFunction, but move-only, so that it can own a callable that cannot be copied.
template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)> final : public UE::Core::Private::Function::TFunctionRefBase<UE::Core::Private::Function::TFunctionStorage<true>, Ret(ParamTypes...)>
{
	using Super = UE::Core::Private::Function::TFunctionRefBase<UE::Core::Private::Function::TFunctionStorage<true>, Ret(ParamTypes...)>;
	using FFunctionBase = UE::Core::Private::Function::TFunctionRefBase<UE::Core::Private::Function::TFunctionStorage<false>, Ret(ParamTypes...)>;

public:
	TUniqueFunction(TYPE_OF_NULLPTR = nullptr) {}
	// TFunction is excluded so that it goes to the two constructors below, which take or clone its
	// object and do not wrap one function in another.
	template <typename FunctorType>
		requires(!TIsTUniqueFunction<std::decay_t<FunctorType>>::Value && !TIsTFunction<std::decay_t<FunctorType>>::Value &&
				 std::is_invocable_r_v<Ret, std::decay_t<FunctorType>, ParamTypes...>)
	TUniqueFunction(FunctorType&& InFunc) : Super(Forward<FunctorType>(InFunc))
	{
		static_assert(!TIsTFunctionRef<std::decay_t<FunctorType>>::Value, "Cannot construct a TUniqueFunction from a TFunctionRef");
	}
	// The cast to the base selects its converting constructor. Passed as it is, the TFunction
	// would match the base's catch-all template better and be nested as a callable.
	TUniqueFunction(TFunction<Ret(ParamTypes...)>&& Other) : Super(MoveTemp(static_cast<FFunctionBase&>(Other))) {}
	TUniqueFunction(const TFunction<Ret(ParamTypes...)>& Other) : Super(static_cast<const FFunctionBase&>(Other)) {}

	// Exchanges bindings as TFunction does, so Other receives the old callable.
	TUniqueFunction& operator=(TUniqueFunction&& Other)
	{
		Super::SwapBinding(Other);
		return *this;
	}

	TUniqueFunction(TUniqueFunction&&) = default;
	TUniqueFunction(const TUniqueFunction& Other) = delete;
	TUniqueFunction& operator=(const TUniqueFunction& Other) = delete;
	~TUniqueFunction() = default;

	TUniqueFunction& operator=(TYPE_OF_NULLPTR)
	{
		Super::Reset();
		return *this;
	}

	FORCEINLINE explicit operator bool() const { return Super::IsSet(); }
	FORCEINLINE bool IsSet() const { return Super::IsSet(); }
	FORCEINLINE bool operator==(TYPE_OF_NULLPTR) const { return !*this; }
};
