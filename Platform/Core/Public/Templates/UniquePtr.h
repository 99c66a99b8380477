/*
 * Gives a heap object one owner that passes it on by move and destroys it through a deleter. Move
 * assignment, nullptr assignment and Reset replace the stored pointer first and only then run the
 * deleter on the old one, so code reached from the old object's destructor already sees the new
 * state. Release hands the pointer back without deleting, and the caller then owns it.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"
#include <type_traits>

// The deleter a TUniquePtr uses unless it is given another.
template <typename T>
struct TDefaultDelete
{
	TDefaultDelete() = default;
	TDefaultDelete(const TDefaultDelete&) = default;
	TDefaultDelete& operator=(const TDefaultDelete&) = default;
	~TDefaultDelete() = default;

	// Lets a TUniquePtr<Derived> move into a TUniquePtr<Base>; the object is then deleted as a
	// Base, which needs a virtual destructor there.
	template <typename U>
		requires(std::is_convertible_v<U*, T*>)
	TDefaultDelete(const TDefaultDelete<U>&)
	{
	}
	template <typename U>
		requires(std::is_convertible_v<U*, T*>)
	TDefaultDelete& operator=(const TDefaultDelete<U>&)
	{
		return *this;
	}

	void operator()(T* Ptr) const { delete Ptr; }
};

// The sole owner of an object: deletes it when reset, reassigned or destroyed; moves but does not copy.
template <typename T, typename Deleter = TDefaultDelete<T>>
class TUniquePtr : private Deleter
{
	// Other instantiations are separate classes, so the converting moves could not reach Other.Ptr
	// without this.
	template <typename OtherT, typename OtherDeleter>
	friend class TUniquePtr;

public:
	using ElementType = T;

	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;

	FORCEINLINE TUniquePtr() : Deleter(), Ptr(nullptr) {}
	template <typename U>
		requires(std::is_convertible_v<U*, T*>)
	explicit FORCEINLINE TUniquePtr(U* InPtr) : Deleter(), Ptr(InPtr)
	{
	}
	FORCEINLINE TUniquePtr(TYPE_OF_NULLPTR) : Deleter(), Ptr(nullptr) {}
	FORCEINLINE TUniquePtr(TUniquePtr&& Other) : Deleter(MoveTemp(Other.GetDeleter())), Ptr(Other.Ptr)
	{
		// Without this both pointers would delete the object.
		Other.Ptr = nullptr;
	}
	template <typename OtherT, typename OtherDeleter>
		requires(!std::is_array_v<OtherT> && std::is_convertible_v<OtherT*, T*>)
	FORCEINLINE TUniquePtr(TUniquePtr<OtherT, OtherDeleter>&& Other) : Deleter(MoveTemp(Other.GetDeleter())), Ptr(Other.Ptr)
	{
		Other.Ptr = nullptr;
	}

	FORCEINLINE TUniquePtr& operator=(TUniquePtr&& Other)
	{
		// A self-move must keep the object: the steps below would null Ptr and then delete it.
		if (this != &Other)
		{
			T* OldPtr = Ptr;
			Ptr = Other.Ptr;
			Other.Ptr = nullptr;
			GetDeleter()(OldPtr);
		}
		GetDeleter() = MoveTemp(Other.GetDeleter());
		return *this;
	}
	template <typename OtherT, typename OtherDeleter>
		requires(!std::is_array_v<OtherT> && std::is_convertible_v<OtherT*, T*>)
	FORCEINLINE TUniquePtr& operator=(TUniquePtr<OtherT, OtherDeleter>&& Other)
	{
		T* OldPtr = Ptr;
		Ptr = Other.Ptr;
		Other.Ptr = nullptr;
		GetDeleter()(OldPtr);
		// The old object needed the old deleter, so the new one is taken only after that call.
		GetDeleter() = MoveTemp(Other.GetDeleter());
		return *this;
	}
	FORCEINLINE TUniquePtr& operator=(TYPE_OF_NULLPTR)
	{
		T* OldPtr = Ptr;
		Ptr = nullptr;
		GetDeleter()(OldPtr);
		return *this;
	}

	// Runs for an empty or moved-from pointer too, so a custom deleter must accept null.
	FORCEINLINE ~TUniquePtr() { GetDeleter()(Ptr); }

	bool IsValid() const { return Ptr != nullptr; }
	FORCEINLINE explicit operator bool() const { return IsValid(); }
	FORCEINLINE T* operator->() const { return Ptr; }
	// Only for a T that can be dereferenced (not void).
	template <typename DummyT = T>
		requires(requires { *(DummyT*)nullptr; })
	FORCEINLINE DummyT& operator*() const
	{
		return *Ptr;
	}
	FORCEINLINE T* Get() const { return Ptr; }
	FORCEINLINE T* Release()
	{
		T* Result = Ptr;
		Ptr = nullptr;
		return Result;
	}
	FORCEINLINE void Reset(T* InPtr = nullptr)
	{
		// Resetting to the pointer already held does nothing; otherwise Ptr would keep an address
		// just deleted.
		if (Ptr != InPtr)
		{
			T* OldPtr = Ptr;
			Ptr = InPtr;
			GetDeleter()(OldPtr);
		}
	}
	FORCEINLINE Deleter& GetDeleter() { return static_cast<Deleter&>(*this); }
	FORCEINLINE const Deleter& GetDeleter() const { return static_cast<const Deleter&>(*this); }

	template <typename RhsT>
	FORCEINLINE bool operator==(const TUniquePtr<RhsT>& Rhs) const
	{
		return Get() == Rhs.Get();
	}
	FORCEINLINE bool operator==(TYPE_OF_NULLPTR) const { return !IsValid(); }

private:
	T* Ptr;
};

// An array made with new[] would not match the plain delete in TDefaultDelete.
template <typename T, typename... TArgs>
	requires(!std::is_array_v<T>)
FORCEINLINE TUniquePtr<T> MakeUnique(TArgs&&... Args)
{
	return TUniquePtr<T>(new T(Forward<TArgs>(Args)...));
}
