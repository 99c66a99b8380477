// Included by Delegates/Delegate.h only.
#pragma once

#include "CoreTypes.h"
#include "Delegates/DelegateBase.h"
#include "Delegates/DelegateInstanceInterface.h"
#include "Delegates/DelegateInstancesImpl.h"
#include "Delegates/MulticastDelegateBase.h"
#include "Templates/Function.h"
#include "Templates/CopyQualifiersFromTo.h"
#include "Templates/Identity.h"
#include "Templates/SharedPointer.h"
#include <tuple>
#include <type_traits>

// Delegates bound to objects cast them; the object system defines Cast (Templates/Casts.h in CoreUObject).
template <typename To, typename From>
TCopyQualifiersFromTo_T<From, To>* Cast(From* Src);

template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TDelegate;
template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TMulticastDelegate;

namespace UE::Delegates::Private
{
	// The call of a binding: the callable, then the payload after the delegate's own parameters.
	template <typename FuncType, typename FunctorType, typename... VarTypes>
	TFunction<FuncType> MakeCall(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		if constexpr (sizeof...(VarTypes) == 0)
		{
			return TFunction<FuncType>(Forward<FunctorType>(InFunctor));
		}
		else
		{
			return [Functor = std::decay_t<FunctorType>(Forward<FunctorType>(InFunctor)),
					Payload = std::tuple<std::decay_t<VarTypes>...>(Forward<VarTypes>(Vars)...)](auto&&... Params) mutable -> decltype(auto) {
				return std::apply([&](auto&... Extra) -> decltype(auto) { return Functor(Forward<decltype(Params)>(Params)..., Extra...); }, Payload);
			};
		}
	}
}

// What may be done to a delegate through a reference its owner hands out: bind and unbind it, not call it.
template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TDelegateRegistration;

template <typename InRetValType, typename... ParamTypes, typename UserPolicy>
class TDelegateRegistration<InRetValType(ParamTypes...), UserPolicy> : public UserPolicy::FDelegateExtras
{
private:
	using Super = typename UserPolicy::FDelegateExtras;

protected:
	using FuncType = InRetValType(ParamTypes...);
	using DelegateInstanceInterfaceType = IBaseDelegateInstance<FuncType, UserPolicy>;

	template <typename, typename>
	friend class TDelegate;

public:
	using RetValType = InRetValType;
	using TFuncType = InRetValType(ParamTypes...);

protected:
	TDelegateRegistration() = default;
	TDelegateRegistration(TDelegateRegistration&&) = default;
	TDelegateRegistration& operator=(TDelegateRegistration&&) = default;
	~TDelegateRegistration() = default;

public:
	template <typename... VarTypes>
	inline void BindStatic(typename TIdentity<RetValType (*)(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		AsDelegate() = TDelegate<FuncType, UserPolicy>::CreateStatic(InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename FunctorType, typename... VarTypes>
	inline void BindLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		AsDelegate() = TDelegate<FuncType, UserPolicy>::CreateLambda(Forward<FunctorType>(InFunctor), Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	inline void BindRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		AsDelegate() = TDelegate<FuncType, UserPolicy>::CreateRaw(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	inline void BindRaw(const UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		AsDelegate() = TDelegate<FuncType, UserPolicy>::CreateRaw(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	inline void BindSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		AsDelegate() = TDelegate<FuncType, UserPolicy>::CreateSP(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	inline void BindUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		AsDelegate() = TDelegate<FuncType, UserPolicy>::CreateUObject(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	inline void BindUObject(const UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		AsDelegate() = TDelegate<FuncType, UserPolicy>::CreateUObject(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}

	// A registration reference binds; only the delegate itself is called.
	RetValType Execute(ParamTypes... Params) const = delete;
	bool ExecuteIfBound(ParamTypes... Params) const = delete;

private:
	// Every registration is the base of a delegate of its signature (its constructors are for TDelegate only).
	TDelegate<FuncType, UserPolicy>& AsDelegate() { return static_cast<TDelegate<FuncType, UserPolicy>&>(*this); }
};

// A single-cast delegate: at most one binding, to a function, a lambda, or a method of an object that may be tracked.
template <typename DelegateSignature, typename UserPolicy>
class TDelegate
{
	static_assert(sizeof(UserPolicy) == 0, "Expected a function signature for the delegate template parameter");
};

template <typename InRetValType, typename... ParamTypes, typename UserPolicy>
class TDelegate<InRetValType(ParamTypes...), UserPolicy> : public TDelegateRegistration<InRetValType(ParamTypes...), UserPolicy>
{
private:
	using Super = TDelegateRegistration<InRetValType(ParamTypes...), UserPolicy>;
	using DelegateInstanceInterfaceType = typename Super::DelegateInstanceInterfaceType;
	using FuncType = typename Super::FuncType;
	using FInstance = UE::Delegates::Private::TCallDelegateInstance<FuncType, UserPolicy>;

public:
	using RegistrationType = Super;
	using RetValType = InRetValType;
	using TFuncType = InRetValType(ParamTypes...);

	TDelegate() = default;
	inline TDelegate(TYPE_OF_NULLPTR) {}
	inline TDelegate(const TDelegate& Other) { CopyFrom(Other); }
	TDelegate& operator=(const TDelegate& Other)
	{
		CopyFrom(Other);
		return *this;
	}
	TDelegate(TDelegate&& Other) = default;
	TDelegate& operator=(TDelegate&& Other) = default;
	~TDelegate() = default;

	template <typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateStatic(typename TIdentity<RetValType (*)(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Make(UE::Delegates::Private::MakeCall<FuncType>(InFunc, Forward<VarTypes>(Vars)...), nullptr, nullptr);
	}
	template <typename FunctorType, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		return Make(UE::Delegates::Private::MakeCall<FuncType>(Forward<FunctorType>(InFunctor), Forward<VarTypes>(Vars)...), nullptr, nullptr);
	}
	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateSPLambda(const TSharedRef<UserClass, Mode>& InUserObjectRef, FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		TWeakPtr<UserClass, Mode> WeakUserObject(InUserObjectRef);
		return Make(UE::Delegates::Private::MakeCall<FuncType>(Forward<FunctorType>(InFunctor), Forward<VarTypes>(Vars)...), nullptr,
			[WeakUserObject]() { return WeakUserObject.IsValid(); });
	}

	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		static_assert(!std::is_const_v<UserClass>, "Attempting to bind a delegate with a const object pointer and non-const member function.");
		return MakeMethod(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateRaw(const UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return MakeMethod(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}

	// Keeps a weak reference: the binding is unbound once the object is gone, and holds it alive while it runs.
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		static_assert(!std::is_const_v<UserClass>, "Attempting to bind a delegate with a const object pointer and non-const member function.");
		return MakeSPMethod(InUserObjectRef, InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return MakeSPMethod(InUserObjectRef, InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		static_assert(!std::is_const_v<UserClass>, "Attempting to bind a delegate with a const object pointer and non-const member function.");
		return MakeSPMethod(StaticCastSharedRef<UserClass>(InUserObject->AsShared()), InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateSP(const UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return MakeSPMethod(StaticCastSharedRef<const UserClass>(InUserObject->AsShared()), InFunc, Forward<VarTypes>(Vars)...);
	}

	// The object system's objects are not destroyed under a running editor here: the binding keeps the raw object.
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		static_assert(!std::is_const_v<UserClass>, "Attempting to bind a delegate with a const object pointer and non-const member function.");
		return MakeMethod(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] inline static TDelegate<RetValType(ParamTypes...), UserPolicy> CreateUObject(const UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, RetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return MakeMethod(InUserObject, InFunc, Forward<VarTypes>(Vars)...);
	}

	FORCEINLINE RetValType Execute(ParamTypes... Params) const
	{
		// Calling a delegate with nothing bound (or whose object is gone) is a fault of the caller.
		check(this->IsBound());
		return GetDelegateInstanceProtected()->Execute(Forward<ParamTypes>(Params)...);
	}
	// Only for delegates that return nothing: calls the binding if there is one whose object is alive.
	template <typename DummyRetValType = RetValType, std::enable_if_t<std::is_void<DummyRetValType>::value>* = nullptr>
	inline bool ExecuteIfBound(ParamTypes... Params) const
	{
		if (const DelegateInstanceInterfaceType* Ptr = GetDelegateInstanceProtected())
		{
			return Ptr->ExecuteIfSafe(Forward<ParamTypes>(Params)...);
		}
		return false;
	}

protected:
	FORCEINLINE const DelegateInstanceInterfaceType* GetDelegateInstanceProtected() const
	{
		return static_cast<const DelegateInstanceInterfaceType*>(Super::GetDelegateInstanceProtected());
	}

private:
	static TDelegate Make(TFunction<FuncType> Call, const void* InUserObject, TFunction<bool()> IsAlive)
	{
		TDelegate Result;
		if (Call)
		{
			Result.SetDelegateInstance(new FInstance(MoveTemp(Call), InUserObject, MoveTemp(IsAlive)));
		}
		return Result;
	}
	template <typename UserClass, typename MethodPtrType, typename... VarTypes>
	static TDelegate MakeMethod(UserClass* InUserObject, MethodPtrType InFunc, VarTypes&&... Vars)
	{
		auto CallMethod = [InUserObject, InFunc](auto&&... Args) -> RetValType { return (InUserObject->*InFunc)(Forward<decltype(Args)>(Args)...); };
		return Make(UE::Delegates::Private::MakeCall<FuncType>(MoveTemp(CallMethod), Forward<VarTypes>(Vars)...), InUserObject, nullptr);
	}
	template <typename UserClass, ESPMode Mode, typename MethodPtrType, typename... VarTypes>
	static TDelegate MakeSPMethod(const TSharedRef<UserClass, Mode>& InUserObjectRef, MethodPtrType InFunc, VarTypes&&... Vars)
	{
		TWeakPtr<UserClass, Mode> WeakUserObject(InUserObjectRef);
		auto CallMethod = [WeakUserObject, InFunc](auto&&... Args) -> RetValType {
			const TSharedPtr<UserClass, Mode> Pinned = WeakUserObject.Pin();
			return (Pinned.Get()->*InFunc)(Forward<decltype(Args)>(Args)...);
		};
		return Make(UE::Delegates::Private::MakeCall<FuncType>(MoveTemp(CallMethod), Forward<VarTypes>(Vars)...), &InUserObjectRef.Get(),
			[WeakUserObject]() { return WeakUserObject.IsValid(); });
	}

	void CopyFrom(const TDelegate& Other)
	{
		if (&Other == this)
		{
			return;
		}
		TDelegate LocalCopy;
		if (const DelegateInstanceInterfaceType* OtherInstance = Other.GetDelegateInstanceProtected())
		{
			LocalCopy.SetDelegateInstance(OtherInstance->Clone());
		}
		*this = MoveTemp(LocalCopy);
	}
};

// What may be done to a multicast delegate through a reference its owner hands out: add and remove bindings, not
// broadcast.
template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TMulticastDelegateRegistration;

template <typename... ParamTypes, typename UserPolicy>
class TMulticastDelegateRegistration<void(ParamTypes...), UserPolicy> : public UserPolicy::FMulticastDelegateExtras
{
protected:
	using Super = typename UserPolicy::FMulticastDelegateExtras;
	using DelegateInstanceInterfaceType = IBaseDelegateInstance<void(ParamTypes...), UserPolicy>;

public:
	using FDelegate = TDelegate<void(ParamTypes...), UserPolicy>;

	using Super::Clear;
	using Super::IsBound;
	using Super::IsBoundToObject;
	using Super::RemoveAll;

protected:
	TMulticastDelegateRegistration() = default;
	TMulticastDelegateRegistration(TMulticastDelegateRegistration&&) = default;
	TMulticastDelegateRegistration& operator=(TMulticastDelegateRegistration&&) = default;
	~TMulticastDelegateRegistration() = default;

public:
	FDelegateHandle Add(FDelegate&& InNewDelegate) { return Super::AddDelegateInstance(MoveTemp(InNewDelegate)); }
	FDelegateHandle Add(const FDelegate& InNewDelegate) { return Super::AddDelegateInstance(FDelegate(InNewDelegate)); }

	template <typename... VarTypes>
	inline FDelegateHandle AddStatic(typename TIdentity<void (*)(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateStatic(InFunc, Forward<VarTypes>(Vars)...));
	}
	template <typename FunctorType, typename... VarTypes>
	inline FDelegateHandle AddLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateLambda(Forward<FunctorType>(InFunctor), Forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	inline FDelegateHandle AddRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, Forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	inline FDelegateHandle AddRaw(const UserClass* InUserObject, typename TMemFunPtrType<true, UserClass, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, Forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	inline FDelegateHandle AddSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, Forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	inline FDelegateHandle AddUObject(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateUObject(InUserObject, InFunc, Forward<VarTypes>(Vars)...));
	}

	bool Remove(FDelegateHandle Handle) { return Super::RemoveDelegateInstance(Handle); }

	// A registration reference adds and removes; only the delegate itself broadcasts.
	void Broadcast(ParamTypes... Params) = delete;
};

// A multicast delegate: any number of bindings, all called by Broadcast.
template <typename DelegateSignature, typename UserPolicy>
class TMulticastDelegate
{
	static_assert(sizeof(UserPolicy) == 0, "Expected a function signature for the delegate template parameter");
};

template <typename RetValType, typename... ParamTypes, typename UserPolicy>
class TMulticastDelegate<RetValType(ParamTypes...), UserPolicy>
{
	static_assert(sizeof(RetValType) == 0, "The return type of a multicast delegate must be void");
};

template <typename... ParamTypes, typename UserPolicy>
class TMulticastDelegate<void(ParamTypes...), UserPolicy> : public TMulticastDelegateRegistration<void(ParamTypes...), UserPolicy>
{
	using Super = TMulticastDelegateRegistration<void(ParamTypes...), UserPolicy>;

public:
	using RegistrationType = Super;

	TMulticastDelegate() = default;
	TMulticastDelegate(const TMulticastDelegate& Other) { *this = Other; }
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		Super::Super::template CopyFrom<typename Super::DelegateInstanceInterfaceType>(Other);
		return *this;
	}
	TMulticastDelegate(TMulticastDelegate&&) = default;
	TMulticastDelegate& operator=(TMulticastDelegate&&) = default;
	~TMulticastDelegate() = default;

	void Broadcast(ParamTypes... Params) const
	{
		Super::Super::template Broadcast<typename Super::DelegateInstanceInterfaceType, ParamTypes...>(Params...);
	}
};
