<?xml version="1.0" encoding="utf-8"?>
<!-- Turns a standard contents layout into the "toc" element of the XML
     output: one "chapter" per group, named like the group, each with an
     empty "content" element that the output fills with the group's entries
     (fixed entries of the layout included) and the chapters of its
     sub-groups. A chapter's path is the names from the top down joined
     with "__", which is the key of its contents section. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="utf-8"/>

  <xsl:template match="/">
    <toc>
      <xsl:apply-templates select="standard/group[@name]"/>
    </toc>
  </xsl:template>

  <xsl:template match="group">
    <chapter name="{@name}">
      <content/>
      <xsl:apply-templates select="group[@name and not(@suppress = 'yes')]"/>
    </chapter>
  </xsl:template>
</xsl:stylesheet>
