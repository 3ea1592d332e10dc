/*
 * Xorshift steps on a fixed-seed state make each garbage byte from the state's top byte.
 */
#include "LineNoise.h"

uint8_t LineNoise::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<uint8_t>(m_state >> 24);
}
