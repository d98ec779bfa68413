/* SPDX-License-Identifier: GPL-3.0-or-later */
// Entries that break the calling contract by returning with the stack pointer moved, the way an entry
// in the callee-cleans convention does when it pops arguments it was never given.

    .text
    .globl kalindo_stack_clean
    .type kalindo_stack_clean, @function
kalindo_stack_clean:          // keeps the contract and returns 42
    movl $42, %eax
    ret
    .size kalindo_stack_clean, .-kalindo_stack_clean

    .globl kalindo_stack_plus8
    .type kalindo_stack_plus8, @function
kalindo_stack_plus8:          // pops one slot too many
    movl $1, %eax
    ret $8
    .size kalindo_stack_plus8, .-kalindo_stack_plus8

    .globl kalindo_stack_minus8
    .type kalindo_stack_minus8, @function
kalindo_stack_minus8:         // leaves one slot pushed
    popq %rcx
    subq $8, %rsp
    pushq %rcx
    movl $2, %eax
    ret
    .size kalindo_stack_minus8, .-kalindo_stack_minus8

    .globl kalindo_stack_trash
    .type kalindo_stack_trash, @function
kalindo_stack_trash:          // also wrecks every register the caller expects to be kept
    movq $0x5a5a5a5a5a5a5a5a, %rax
    movq %rax, %rbx
    movq %rax, %rbp
    movq %rax, %r12
    movq %rax, %r13
    movq %rax, %r14
    movq %rax, %r15
    ret $16
    .size kalindo_stack_trash, .-kalindo_stack_trash

    .globl kalindo_flags_disturb
    .type kalindo_flags_disturb, @function
kalindo_flags_disturb:        // keeps the stack, but leaves the direction flag set and rounds
    std                       // toward zero in both the SSE and the x87 unit, with every
    subq $8, %rsp             // floating-point exception unmasked
    stmxcsr (%rsp)
    orl $0x6000, (%rsp)       // rounding control: toward zero
    andl $~0x1f80, (%rsp)     // exception masks: none
    ldmxcsr (%rsp)
    fnstcw 4(%rsp)
    orw $0x0c00, 4(%rsp)      // rounding control: toward zero
    andw $~0x003f, 4(%rsp)    // exception masks: none
    fldcw 4(%rsp)
    addq $8, %rsp
    movl $7, %eax
    ret
    .size kalindo_flags_disturb, .-kalindo_flags_disturb

    // The same entries under content rows' names, so that the library can stand in for a module.
    .globl ywxxs_cxsm
    .set ywxxs_cxsm, kalindo_stack_plus8
    .globl ktrws_rsxz
    .set ktrws_rsxz, kalindo_stack_minus8

    .section .note.GNU-stack,"",@progbits
