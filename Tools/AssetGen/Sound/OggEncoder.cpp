/*
 * Turns a buffer of mono float samples into a complete Ogg Vorbis file in memory. Samples go to
 * the Vorbis analysis in chunks, come back as blocks and then packets, and the Ogg stream gathers
 * the packets into pages that are appended to the output. The three header packets go first, and
 * an empty write marks the end.
 */
#include "AssetGen/Sound/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace AssetGen {

namespace {

void appendPage(const ogg_page& page, std::vector<uint8_t>* out) {
    out->insert(out->end(), page.header, page.header + page.header_len);
    out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

bool OggEncoder::encode(const std::vector<float>& samples, int sampleRate, int serial,
                        std::vector<uint8_t>* out, float quality) {
    // A failed setup leaves the output empty, since it is cleared before the first return.
    out->clear();
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Brindlemoor");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header;
    ogg_packet headerComment;
    ogg_packet headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even on a part-filled page, because Vorbis audio must begin
    // on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(page, out);
    }

    const size_t chunk = 4096;
    size_t done = 0;
    bool isEnd = false;
    while (!isEnd) {
        size_t count = std::min(chunk, samples.size() - done);
        // Writing zero samples tells the encoder that the input is over, so it releases its last
        // blocks. With 5000 samples the passes take 4096, 904 and 0.
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                buffer[0][i] = std::clamp(samples[done + i], -1.0f, 1.0f);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(page, out);
                    if (ogg_page_eos(&page) != 0) {
                        isEnd = true;
                    }
                }
            }
        }
        if (count == 0) {
            isEnd = true;
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(page, out);
    }
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

}  // namespace AssetGen
