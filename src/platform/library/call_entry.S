/* SPDX-License-Identifier: GPL-3.0-or-later */
// kalindo_call_entry_checked(entry, result) -> 1 when the stack pointer came back where it was, else 0.
//
// An external entry may return with the stack pointer moved (one that pops arguments it was never
// given, or leaves something pushed). Nothing relative to rsp can be trusted after such a return, so
// the thunk keeps the address of its own frame in a thread-local slot, restores rsp from there, and
// reloads every callee-saved register from the frame rather than trusting the entry to have kept
// them. A guard gap between the frame and the entry's stack keeps an entry that pops too much from
// reading or overwriting the saved values. The previous slot value is kept in the frame so that an
// entry may run a nested event loop that calls further entries through this thunk.
//
// The entry may also leave the direction flag set (the next large memcpy would then copy backwards
// into whatever lies below) or change the floating-point rounding or exception masks (every later
// calculation of the program would silently change). The thunk clears the direction flag and puts
// back the SSE control and status word and the x87 control word it found.

#define GUARD_GAP 264  // 8 mod 16, so that rsp is 16-byte aligned at the call

    .section .tbss,"awT",@nobits
    .balign 8
kalindo_entry_frame:
    .zero 8

    .text
    .globl kalindo_call_entry_checked
    .type kalindo_call_entry_checked, @function
kalindo_call_entry_checked:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    movq kalindo_entry_frame@gottpoff(%rip), %r11
    pushq %fs:(%r11)          // the slot of an outer call still in progress, if any
    pushq %rsi                // where the result goes
    subq $16, %rsp            // the floating-point control words: MXCSR at 0, x87 at 4
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, %fs:(%r11)
    subq $GUARD_GAP, %rsp
    movq %rdi, %rax
    xorl %edi, %edi
    xorl %esi, %esi
    call *%rax

    movq %rsp, %rcx           // where the entry left the stack
    movq kalindo_entry_frame@gottpoff(%rip), %r11
    movq %fs:(%r11), %rsp     // our frame, whatever the entry did
    leaq -GUARD_GAP(%rsp), %rdx
    xorl %r8d, %r8d
    cmpq %rdx, %rcx
    sete %r8b
    cld
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $16, %rsp
    popq %rsi
    movq %rax, (%rsi)
    popq %fs:(%r11)
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    // rbp too comes from the frame: it is the slot just above the five registers.
    popq %rbp
    .cfi_def_cfa %rsp, 8
    movl %r8d, %eax
    ret
    .cfi_endproc
    .size kalindo_call_entry_checked, .-kalindo_call_entry_checked

    .section .note.GNU-stack,"",@progbits
